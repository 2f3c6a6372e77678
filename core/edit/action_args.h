// Reading the arguments of an edit action, shared by the areas' action files.
//
// Numbers from the interface are JSON numbers that may carry a fraction (a typed 2.6); the
// whole-number readers round them, and the clamps bring them into the editor's range, so an
// action stores what the field would have shown whichever caller sends it.
//
//   auto id = args::text(action, "id");
//   if (!id) return invalidActionMessage("subject.set");
//   Subject* subject = args::findById(doc.subjects, *id);
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/model/document.h"

namespace quorvel::args {

std::optional<std::string> text(const nlohmann::json& action, const char* name);
std::optional<bool> flag(const nlohmann::json& action, const char* name);
// A JSON number, rounded to the nearest whole number; nothing for any other value.
std::optional<Whole> whole(const nlohmann::json& action, const char* name);
// The member is present and null (an emptied field).
bool isNull(const nlohmann::json& action, const char* name);

inline Whole clamp(Whole value, Whole low, Whole high) { return std::min(high, std::max(low, value)); }

// A whole-number field that may be emptied: null stays null, a number is clamped. Outer
// nothing: the value is neither (the action is malformed).
std::optional<std::optional<Whole>> optionalWhole(const nlohmann::json& action, const char* name, Whole low,
                                                  Whole high);

template <typename Record>
Record* findById(std::vector<Record>& records, std::string_view id) {
  for (Record& record : records)
    if (record.id == id) return &record;
  return nullptr;
}

bool isHexColor(std::string_view text);
bool isBlank(std::string_view text);

// Removes the lessons for which `doomed` holds, and the fixed entries of those lessons.
template <typename Predicate>
std::size_t removeLessonsWhere(SchoolDocument& doc, Predicate doomed) {
  std::vector<std::string> gone;
  std::erase_if(doc.lessons, [&](const Lesson& lesson) {
    if (!doomed(lesson)) return false;
    gone.push_back(lesson.id);
    return true;
  });
  if (!gone.empty()) {
    std::sort(gone.begin(), gone.end());
    std::erase_if(doc.fixed, [&](const FixedLesson& f) { return std::binary_search(gone.begin(), gone.end(), f.lessonId); });
  }
  return gone.size();
}

// Brings the lessons in line with the study plan (the plan and class edits end with it).
void resyncLessons(SchoolDocument& doc);

}  // namespace quorvel::args
