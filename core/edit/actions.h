// The edit actions: one JSON object per user action, applied to a copy of the document.
//
// Each area of the data screens registers its own action types in its own file with a
// `registerXxxActions(ActionTable&)` function; actions.cpp lists those functions once.
// An action edits the copy it is given or refuses with a Portuguese message, in which
// case the store records nothing.
//
//   auto refusal = applyAction(copy, {{"type", "school.set"}, {"field", "year"}, {"value", 2026}});
//   if (refusal) notify(*refusal);
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/model/document.h"

namespace quorvel {

// Edits doc following the action's arguments; a returned text is a refusal.
using ActionFunction = std::function<std::optional<std::string>(SchoolDocument& doc, const nlohmann::json& action)>;

class ActionTable {
 public:
  // A type is registered once; a second registration is a programming error and aborts
  // the build of the table in tests rather than silently replacing the first.
  void add(std::string type, ActionFunction function);
  const ActionFunction* find(std::string_view type) const;
  std::size_t size() const { return functions_.size(); }

 private:
  std::map<std::string, ActionFunction, std::less<>> functions_;
};

// Every action type of the product, built once on first use.
const ActionTable& actionTable();

// Looks the action's "type" up and applies it. Unknown types and actions without a text
// "type" are refused.
std::optional<std::string> applyAction(SchoolDocument& doc, const nlohmann::json& action);

// Refusal texts shared by the actions of every area.
std::string unknownActionMessage(std::string_view type);  // "Acção desconhecida: {type}"
std::string invalidActionMessage(std::string_view type);  // "Acção inválida: {type}"

// The areas' registration functions (see actions.cpp for the list).
void registerSchoolActions(ActionTable& table);    // school.*
void registerCalendarActions(ActionTable& table);  // day.*, shift.*, rules.set
void registerSubjectActions(ActionTable& table);   // subject.*, room.*
void registerPlanActions(ActionTable& table);      // plan.*
void registerClassActions(ActionTable& table);     // class.*
void registerTeacherActions(ActionTable& table);   // teacher.*
void registerLessonActions(ActionTable& table);    // lesson.*, lessons.*

}  // namespace quorvel
