/*
 * Connects an action's "type" text to the function that carries it out. The areas fill one table
 * on first use, and applyAction checks the action's shape, looks the type up and passes the
 * function's refusal or acceptance straight back.
 */
#include "core/edit/actions.h"

#include "core/timetable/timetable_actions.h"

#include <cstdlib>
#include <cstdio>

namespace quorvel {

void ActionTable::add(std::string type, ActionFunction function) {
  auto [it, inserted] = functions_.emplace(std::move(type), std::move(function));
  if (!inserted) {
    // emplace leaves the first entry in place and it points to that entry; type has been moved
    // from, so the name is taken from the map.
    std::fprintf(stderr, "action type registered twice: %s\n", it->first.c_str());
    std::abort();
  }
}

const ActionFunction* ActionTable::find(std::string_view type) const {
  // The map's transparent comparison allows a lookup by view without building a string.
  auto it = functions_.find(type);
  return it == functions_.end() ? nullptr : &it->second;
}

const ActionTable& actionTable() {
  static const ActionTable table = [] {
    ActionTable t;
    // One line per area; each area's functions live in that area's own file.
    registerSchoolActions(t);
    registerCalendarActions(t);
    registerSubjectActions(t);
    registerPlanActions(t);
    registerClassActions(t);
    registerTeacherActions(t);
    registerLessonActions(t);
    registerTimetableActions(t);
    return t;
  }();
  return table;
}

std::string unknownActionMessage(std::string_view type) {
  return "Acção desconhecida: " + std::string(type);
}

std::string invalidActionMessage(std::string_view type) { return "Acção inválida: " + std::string(type); }

std::optional<std::string> applyAction(SchoolDocument& doc, const nlohmann::json& action) {
  // No type can be quoted yet, so the message ends after its colon.
  if (!action.is_object()) return invalidActionMessage("");
  auto type = action.find("type");
  if (type == action.end() || !type->is_string()) return invalidActionMessage("");
  const auto& name = type->get_ref<const std::string&>();
  const ActionFunction* function = actionTable().find(name);
  if (!function) return unknownActionMessage(name);
  return (*function)(doc, action);
}

}  // namespace quorvel
