// The `.horario` file format: reading a school file with exact Portuguese failure texts,
// and writing it back in the one layout every Quorvel version produces.
//
//   Result<SchoolDocument> doc = parseDocument(text);   // failure: a DocumentFormatError text
//   std::string text = serialiseDocument(*doc);          // pretty JSON, one space per level
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/model/document.h"
#include "core/model/result.h"

namespace quorvel {

// The four texts a failed read may show; only the invalid-data one has variable parts.
namespace document_format_error {
inline constexpr const char* kDamaged = "O ficheiro está danificado ou não é um ficheiro do Quorvel.";
inline constexpr const char* kNotQuorvel = "Este ficheiro não é um ficheiro do Quorvel.";
inline constexpr const char* kNewerVersion =
    "Este ficheiro foi criado por uma versão mais recente do Quorvel. Actualize o programa.";
// "O ficheiro tem dados inválidos ({path}: {message})."
std::string invalidData(std::string_view path, std::string_view message);
}  // namespace document_format_error

// The error kind of a failed read: one message (one of the four above), shown unchanged
// in the failure notification of the open operation.
using DocumentFormatError = Failure;

// Reads a school file; a failure is a DocumentFormatError.
Result<SchoolDocument> parseDocument(std::string_view text);

// Checks a JSON value built in code against the document model, exactly as a file with
// that content would be read. Plain json holds keys sorted, so the plan hours come in
// key order; ordered_json keeps the order written.
Result<SchoolDocument> documentFromJson(const nlohmann::ordered_json& value);
Result<SchoolDocument> documentFromJson(const nlohmann::json& value);

// The exact file text: keys in model order, all fields including nulls, non-ASCII as
// itself, no trailing newline.
std::string serialiseDocument(const SchoolDocument& doc);

// What documentToJson puts in school.logo.
enum class LogoInJson {
  kDataUrl,      // the data URL itself, as in the file
  kPlaceholder,  // "(logo)" when there is one; keeps per-change snapshots small
};

// The document as a JSON value with the file's keys (key order is nlohmann's).
nlohmann::json documentToJson(const SchoolDocument& doc, LogoInJson logo = LogoInJson::kDataUrl);

// The top-level keys of a school file, in file order. Writers build a file or a snapshot
// section by section, so a snapshot can reuse the text of sections that did not change.
enum class DocumentSection {
  kFormat, kVersion, kSchool, kDays, kShifts, kRooms, kSubjects,
  kPlan, kClasses, kTeachers, kLessons, kFixed, kRules, kTimetable,
};
inline constexpr int kDocumentSectionCount = 14;
const char* documentSectionKey(DocumentSection section);
// Every section is always written except a timetable that was absent from the file.
bool sectionPresent(const SchoolDocument& doc, DocumentSection section);
bool sameSection(const SchoolDocument& a, const SchoolDocument& b, DocumentSection section);
// The value of one section / the whole document as JSON text without white space.
std::string compactSectionJson(const SchoolDocument& doc, DocumentSection section,
                               LogoInJson logo = LogoInJson::kDataUrl);
std::string compactDocumentJson(const SchoolDocument& doc, LogoInJson logo = LogoInJson::kDataUrl);
// The section of `after` as changes to the same section of `before`, compact, for a reader
// that holds `before` already. A list section: {"splices":[[at, removed, [records]], ...]},
// runs in list order, where `at` and `removed` count elements of the list before and the
// records take their place. The timetable: {"fields":{...every field but the two lists...},
// "placements":{"splices":...},"unplaced":{"splices":...}}. Nothing for the other sections,
// for a timetable absent or null on either side, and when the changes carry more than a
// quarter of the list (sending the section whole is then as cheap).
std::optional<std::string> compactSectionPatchJson(const SchoolDocument& before, const SchoolDocument& after,
                                                   DocumentSection section);

// Why a number cannot be a whole number of the file (a fraction, or beyond 2^53 - 1 in
// magnitude), in the reader's own words; nothing when it can.
std::optional<std::string> wholeNumberProblem(double value);

// Appends text as a JSON string literal, escaped as JSON.stringify escapes it.
void appendJsonString(std::string& out, std::string_view text);

// Numbers the way JavaScript's JSON.stringify writes them: 60 -> "60", 1.5 -> "1.5",
// shortest text that reads back as the same double.
std::string formatJsonNumber(double value);

}  // namespace quorvel
