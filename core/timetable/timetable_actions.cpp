/*
 * Applies JSON actions to a document's timetable. The action's type selects a handler from a
 * table; the handler reads its arguments, makes sure there is a timetable, runs the manual edit
 * and passes the outcome to store, which writes it back. An empty optional means success, and a
 * text is the reason for refusal.
 */
#include "core/timetable/timetable_actions.h"

#include "core/timetable/manual_ops.h"

namespace quorvel {

namespace {

using nlohmann::json;

std::optional<std::string> textMember(const json& action, const char* name) {
  const auto it = action.find(name);
  if (it == action.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A number written as 2.0 is parsed as a float and so refused, unlike 2.
std::optional<Whole> wholeMember(const json& action, const char* name) {
  const auto it = action.find(name);
  if (it == action.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<Whole>();
}

// Needs doc.timetable to be set, which the handlers check first. A refused edit returns before the
// document is touched; without a reason it gives an empty text, which still differs from nullopt
// and so reads as a failure.
std::optional<std::string> store(SchoolDocument& doc, EditResult&& result) {
  if (!result.ok) return result.reason.value_or("");
  doc.timetable->placements = std::move(result.placements);
  doc.timetable->edited = true;
  return std::nullopt;
}

std::optional<std::string> move(SchoolDocument& doc, const json& a) {
  const auto key = textMember(a, "key");
  const auto day = wholeMember(a, "day");
  const auto period = wholeMember(a, "period");
  // Arguments are checked before the timetable, so a malformed action is reported as such even
  // when there is no timetable.
  if (!key || !day || !period) return invalidActionMessage("timetable.move");
  if (!doc.timetable) return kNoTimetable;
  return store(doc, movePlacement(doc, doc.timetable->placements, *key, *day, *period));
}

std::optional<std::string> remove(SchoolDocument& doc, const json& a) {
  const auto key = textMember(a, "key");
  if (!key) return invalidActionMessage("timetable.remove");
  if (!doc.timetable) return kNoTimetable;
  return store(doc, removePlacement(doc.timetable->placements, *key));
}

std::optional<std::string> toggleLock(SchoolDocument& doc, const json& a) {
  const auto key = textMember(a, "key");
  if (!key) return invalidActionMessage("timetable.toggleLock");
  if (!doc.timetable) return kNoTimetable;
  // Toggling returns just the placements, so they are wrapped as a successful edit; going through
  // store also marks the timetable as edited.
  return store(doc, {true, togglePlacementLock(doc.timetable->placements, *key), std::nullopt});
}

std::optional<std::string> place(SchoolDocument& doc, const json& a) {
  const auto lessonId = textMember(a, "lessonId");
  const auto length = wholeMember(a, "length");
  const auto day = wholeMember(a, "day");
  const auto period = wholeMember(a, "period");
  if (!lessonId || !length || !day || !period) return invalidActionMessage("timetable.place");
  if (!doc.timetable) return kNoTimetable;
  return store(doc, placeMissingBlock(doc, doc.timetable->placements, *lessonId, *length, *day, *period));
}

const ActionTable& ownTable() {
  // Built on the first call and kept, so the function pointers handed out by find stay valid.
  static const ActionTable table = [] {
    ActionTable t;
    registerTimetableActions(t);
    return t;
  }();
  return table;
}

}  // namespace

void registerTimetableActions(ActionTable& table) {
  table.add("timetable.move", move);
  table.add("timetable.remove", remove);
  table.add("timetable.toggleLock", toggleLock);
  table.add("timetable.place", place);
}

std::optional<std::string> applyTimetableAction(SchoolDocument& doc, const json& action) {
  if (!action.is_object()) return invalidActionMessage("");
  const auto type = textMember(action, "type");
  if (!type) return invalidActionMessage("");
  const ActionFunction* function = ownTable().find(*type);
  if (!function) return unknownActionMessage(*type);
  return (*function)(doc, action);
}

}  // namespace quorvel
