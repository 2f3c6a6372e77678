/*
 * Turns one class's part of the timetable into ready-made labels, colours and positions.
 * classEditorView resolves the class and its shift, lays out days and periods, indexes the class's
 * lessons, and then uses that index to pick the class's entries out of the placements and the
 * missing blocks. Blocks and chips resolve subject and teacher in the same way, so a dangling id
 * yields a fallback text or colour instead of a failure.
 */
#include "core/timetable/class_editor.h"

#include <algorithm>
#include <unordered_map>

#include "core/model/calendar.h"
#include "core/model/study_plan.h"
#include "core/timetable/verify.h"

namespace quorvel {

namespace {

constexpr const char* kMissingSubjectColour = "#777";

// Linear search that returns the first match, or null. The pointer refers into the vector, so it
// holds only while the vector is unchanged.
template <typename Record>
const Record* byId(const std::vector<Record>& records, std::string_view id) {
  for (const Record& r : records) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

}  // namespace

std::string subjectLabel(const Subject* subject, std::string_view fallback) {
  // The fallback serves two cases: no subject at all, and a subject with both short name and code
  // empty.
  if (subject && !subject->shortName.empty()) return subject->shortName;
  if (subject && !subject->code.empty()) return subject->code;
  return std::string(fallback);
}

std::vector<const SchoolClass*> classesInOrder(const SchoolDocument& doc) { return filterClasses(doc, ClassFilter{}); }

ClassEditorView classEditorView(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                std::string_view classId) {
  ClassEditorView view;
  const SchoolClass* schoolClass = byId(doc.classes, classId);
  const Shift* shift = schoolClass ? byId(doc.shifts, schoolClass->shiftId) : nullptr;
  if (!shift) return view;
  view.found = true;
  view.shiftName = shift->name;

  // Indexed by document day, not by column, so a placement's day can be tested directly.
  std::vector<char> dayShown(doc.days.size(), 0);
  for (int day : activeDays(doc)) {
    view.days.push_back({day, doc.days[static_cast<std::size_t>(day)].name});
    if (static_cast<std::size_t>(day) < dayShown.size()) dayShown[static_cast<std::size_t>(day)] = 1;
  }
  const std::vector<PeriodSlot> slots = shiftPeriods(*shift);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    view.periods.push_back(
        {periodLabel(static_cast<Whole>(i)), formatTime(slots[i].start) + "\u2013" + formatTime(slots[i].end)});
  }

  // The keys view the id strings inside doc.lessons, so the map must not outlive the document.
  // Holding only this class's lessons, it also filters: a failed find means another class or an
  // unknown lesson.
  std::unordered_map<std::string_view, const Lesson*> lessons;
  for (const Lesson& lesson : doc.lessons) {
    if (lesson.classId == classId) lessons.emplace(lesson.id, &lesson);
  }
  auto subjectOf = [&](const Lesson& lesson) { return byId(doc.subjects, lesson.subjectId); };
  auto teacherOf = [&](const Lesson& lesson) {
    return lesson.teacherId ? byId(doc.teachers, *lesson.teacherId) : nullptr;
  };

  for (const Placement& p : placements) {
    const auto it = lessons.find(p.lessonId);
    if (it == lessons.end()) continue;
    // The range is tested before indexing; a block on an inactive day has no column to be drawn
    // in.
    if (p.day < 0 || static_cast<std::size_t>(p.day) >= dayShown.size() || !dayShown[static_cast<std::size_t>(p.day)]) {
      continue;
    }
    const Subject* subject = subjectOf(*it->second);
    const Teacher* teacher = teacherOf(*it->second);
    EditorBlock block;
    block.key = placementKey(p);
    block.lessonId = p.lessonId;
    block.day = p.day;
    block.period = p.period;
    block.length = p.length;
    block.locked = p.locked;
    block.title = subjectLabel(subject, "?") + (p.length == 2 ? " (2)" : "");
    block.teacher = teacher ? teacher->name : "";
    block.color = subject ? subject->color : kMissingSubjectColour;
    view.blocks.push_back(std::move(block));
  }

  for (const MissingBlock& m : missingBlocks(doc, placements)) {
    const auto it = lessons.find(m.lessonId);
    if (it == lessons.end()) continue;
    const Subject* subject = subjectOf(*it->second);
    const Teacher* teacher = teacherOf(*it->second);
    EditorChip chip;
    chip.lessonId = m.lessonId;
    chip.blockLength = m.blockLength;
    chip.missing = m.missing;
    // Unlike a block's "?", the fallback here is empty: with neither subject nor teacher and 3
    // missing, the text is " ·  · faltam 3".
    chip.text = subjectLabel(subject, "") + " · " + (teacher ? teacher->code : "") + " · faltam " +
                std::to_string(m.missing);
    chip.color = subject ? subject->color : kMissingSubjectColour;
    view.chips.push_back(std::move(chip));
  }
  return view;
}

}  // namespace quorvel
