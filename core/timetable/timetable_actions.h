// The class editor's edits as store actions: one action, one store update, one undo step.
//
// Each action runs a manual operation on the stored timetable and, when it is accepted,
// stores the new placement list with the timetable marked as edited. A refusal leaves the
// document as it was and is the action's refusal text.
//
//   {"type":"timetable.move","key":"8A-mat|0|0","day":1,"period":2}
//   {"type":"timetable.remove","key":"8A-mat|0|0"}
//   {"type":"timetable.toggleLock","key":"8A-mat|0|0"}
//   {"type":"timetable.place","lessonId":"8A-mat","length":1,"day":1,"period":2}
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/edit/actions.h"
#include "core/model/document.h"

namespace quorvel {

inline constexpr const char* kNoTimetable = "Ainda não há horário.";

// Adds the four timetable.* action types.
void registerTimetableActions(ActionTable& table);

// Applies one timetable.* action to the document (a copy held by the store).
std::optional<std::string> applyTimetableAction(SchoolDocument& doc, const nlohmann::json& action);

}  // namespace quorvel
