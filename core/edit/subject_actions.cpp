// The subjects and special rooms screen's edits, with the deletions' cascades.
//
//   {"type":"subject.add"}
//   {"type":"subject.set","id":"…","field":"code","value":" mat "}     (stored as MAT)
//   {"type":"subject.remove","id":"…"}    (its plan row, lessons and their fixed periods too)
//   {"type":"room.add"}  {"type":"room.set","id":"…","field":"capacity","value":3}
//   {"type":"room.remove","id":"…"}       (its subjects go back to the class's own room)
#include <string>

#include "core/edit/action_args.h"
#include "core/edit/actions.h"
#include "core/model/collate.h"
#include "core/model/ids.h"

namespace quorvel {
namespace {

using nlohmann::json;

const char* kNoSubject = "Esta disciplina já não existe.";
const char* kNoRoom = "Esta sala já não existe.";

// The code stays empty until the user sets it, although setSubject refuses to store an empty one.
// Returning nullopt means the edit was accepted; a string is the refusal shown to the user.
std::optional<std::string> addSubject(SchoolDocument& doc, const json&) {
  Subject subject;
  subject.id = newId();
  subject.name = "Nova disciplina";
  subject.color = "#6b3e1e";
  doc.subjects.push_back(std::move(subject));
  return std::nullopt;
}

// Works from the general to the particular: arguments, then the subject, then the rules of the one
// field named. Each branch assigns only after its checks have passed.
std::optional<std::string> setSubject(SchoolDocument& doc, const json& action) {
  static const char* kType = "subject.set";
  const auto id = args::text(action, "id");
  const auto field = args::text(action, "field");
  // The value must be present but may be null, since null is what clears a limit or a room.
  if (!id || !field || !action.contains("value")) return invalidActionMessage(kType);
  Subject* subject = args::findById(doc.subjects, *id);
  if (!subject) return kNoSubject;

  if (*field == "maxPerDay" || *field == "roomHours") {
    const bool daily = *field == "maxPerDay";
    // The result has two layers: an empty outer one means an invalid value, while an empty inner
    // one means null and clears the setting. Numbers out of range are clamped, so a maxPerDay of 0
    // becomes 1 and 17 becomes 10; roomHours may be 0 and stops at 40.
    const auto value = args::optionalWhole(action, "value", daily ? 1 : 0, daily ? 10 : 40);
    if (!value) return invalidActionMessage(kType);
    (daily ? subject->maxPerDay : subject->roomHours) = *value;
    return std::nullopt;
  }
  if (*field == "double" || *field == "sameGenderTeacher") {
    const auto on = args::flag(action, "value");
    if (!on) return invalidActionMessage(kType);
    (*field == "double" ? subject->isDouble : subject->sameGenderTeacher) = *on;
    return std::nullopt;
  }
  if (*field == "roomId") {
    if (args::isNull(action, "value")) {
      subject->roomId.reset();  // roomHours stays for the next room chosen
      return std::nullopt;
    }
    const auto roomId = args::text(action, "value");
    if (!roomId) return invalidActionMessage(kType);
    // A subject may only point to a room that exists; removeRoom keeps the same rule from the
    // other side.
    if (!args::findById(doc.rooms, *roomId)) return kNoRoom;
    subject->roomId = *roomId;
    return std::nullopt;
  }
  const auto value = args::text(action, "value");
  if (!value) return invalidActionMessage(kType);
  if (*field == "code") {
    // Trimming comes before the empty check, so a code made only of blanks is refused. Repeated
    // codes are accepted here and reported later by the document's validation.
    const std::string code = upperCase(trimBlanks(*value));
    if (code.empty()) return "Obrigatório";
    subject->code = code;
  } else if (*field == "name") {
    // The name and the short name are kept exactly as typed, blanks included. The area is trimmed
    // and may end up empty.
    subject->name = *value;
  } else if (*field == "short") {
    subject->shortName = *value;
  } else if (*field == "area") {
    subject->area = std::string(trimBlanks(*value));
  } else if (*field == "color") {
    // The letters' case is kept, so #ABCDEF is stored as it came.
    if (!args::isHexColor(*value)) return "A cor deve ter a forma #rrggbb.";
    subject->color = *value;
  } else if (*field == "pref") {
    if (*value != "none" && *value != "early" && *value != "late") return invalidActionMessage(kType);
    subject->pref = *value;
  } else {
    return invalidActionMessage(kType);
  }
  return std::nullopt;
}

std::optional<std::string> removeSubject(SchoolDocument& doc, const json& action) {
  const auto id = args::text(action, "id");
  if (!id) return invalidActionMessage("subject.remove");
  // Checked before anything is erased, so that an id already gone is refused instead of counting
  // as an edit.
  if (!args::findById(doc.subjects, *id)) return kNoSubject;
  std::erase_if(doc.subjects, [&](const Subject& s) { return s.id == *id; });
  // Plan rows and lessons refer to the subject by id and would be left pointing at nothing.
  // Removing them within the same action lets a single undo bring all of it back.
  std::erase_if(doc.plan.rows, [&](const PlanRow& r) { return r.subjectId == *id; });
  args::removeLessonsWhere(doc, [&](const Lesson& l) { return l.subjectId == *id; });
  // Placements of the removed lessons stay until the next generation; the verification names them.
  return std::nullopt;
}

std::optional<std::string> addRoom(SchoolDocument& doc, const json&) {
  // The new room starts at the lowest capacity setRoom allows.
  doc.rooms.push_back(Room{newId(), "Nova sala", 1});
  return std::nullopt;
}

std::optional<std::string> setRoom(SchoolDocument& doc, const json& action) {
  static const char* kType = "room.set";
  const auto id = args::text(action, "id");
  const auto field = args::text(action, "field");
  if (!id || !field) return invalidActionMessage(kType);
  Room* room = args::findById(doc.rooms, *id);
  if (!room) return kNoRoom;
  if (*field == "capacity") {
    const auto value = args::whole(action, "value");
    if (!value) return invalidActionMessage(kType);
    // Clamped, not refused: 80 becomes 50 and 0 becomes 1.
    room->capacity = args::clamp(*value, 1, 50);
  } else if (*field == "name") {
    const auto value = args::text(action, "value");
    if (!value) return invalidActionMessage(kType);
    room->name = *value;
  } else {
    return invalidActionMessage(kType);
  }
  return std::nullopt;
}

std::optional<std::string> removeRoom(SchoolDocument& doc, const json& action) {
  const auto id = args::text(action, "id");
  if (!id) return invalidActionMessage("room.remove");
  if (!args::findById(doc.rooms, *id)) return kNoRoom;
  std::erase_if(doc.rooms, [&](const Room& r) { return r.id == *id; });
  // Only the reference is cleared. The subject's roomHours stays, as it does when the user clears
  // the room in setSubject.
  for (Subject& subject : doc.subjects)
    if (subject.roomId == *id) subject.roomId.reset();
  return std::nullopt;
}

}  // namespace

// These names are the "type" values the actions carry. The set functions repeat theirs in kType
// for the error message, so a rename has to be made in both places.
void registerSubjectActions(ActionTable& table) {
  table.add("subject.add", addSubject);
  table.add("subject.set", setSubject);
  table.add("subject.remove", removeSubject);
  table.add("room.add", addRoom);
  table.add("room.set", setRoom);
  table.add("room.remove", removeRoom);
}

}  // namespace quorvel
