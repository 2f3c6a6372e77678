// Data validation: the findings that tell the user what to mend before generating a timetable.
//
// Errors block generation; warnings point at data that may leave lessons unplaced. Findings are
// listed rule by rule, shift by shift, class by class and lesson by lesson, so the list reads in
// the same order every time.
//
//   for (const DataIssue& issue : validateDocument(doc))
//     show(issue.level == IssueLevel::Error, issue.page, issue.message);
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/document.h"
#include "core/model/document_format.h"

namespace quorvel {

enum class IssueLevel { Error, Warning };

struct DataIssue {
  IssueLevel level = IssueLevel::Error;
  std::string page;  // screen key: "escola", "calendario", "disciplinas", "turmas", "professores", "atribuicoes"
  std::string message;
  friend bool operator==(const DataIssue&, const DataIssue&) = default;
};

// "error" or "warning", as the interface receives it.
std::string_view issueLevelName(IssueLevel level);

struct PageInfo {
  std::string_view key;
  std::string_view label;
};
// The data screens with the labels the verification page shows ("escola" → "Escola", …,
// "atribuicoes" → "Atribuições"), in navigation order.
const std::vector<PageInfo>& dataPages();

// Every finding on the document. Pure: reads the document and changes nothing.
std::vector<DataIssue> validateDocument(const SchoolDocument& doc);

// The sections validateDocument reads: two documents that agree on these have the same
// findings, whatever their timetables and fixed lessons.
inline constexpr std::array<DocumentSection, 12> kValidatedSections = {
    DocumentSection::kFormat,   DocumentSection::kVersion, DocumentSection::kSchool,
    DocumentSection::kDays,     DocumentSection::kShifts,  DocumentSection::kRooms,
    DocumentSection::kSubjects, DocumentSection::kPlan,    DocumentSection::kClasses,
    DocumentSection::kTeachers, DocumentSection::kLessons, DocumentSection::kRules,
};

}  // namespace quorvel
