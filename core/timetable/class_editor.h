// What the class editor draws for one class: its day columns, its period rows, the blocks of
// its timetable and the chips of its blocks still to place, with every label already written.
//
// The page draws these as they come; the rules of what may go where stay in manual_ops.h.
//
//   ClassEditorView view = classEditorView(doc, doc.timetable->placements, "8A");
//   for (const EditorBlock& b : view.blocks) draw(b.day, b.period, b.length, b.title);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/document.h"

namespace quorvel {

struct EditorDay {
  Whole index = 0;  // document day index
  std::string name;
};

struct EditorPeriod {
  std::string label;  // "1.º tempo"
  std::string times;  // "07:00–07:45"
};

struct EditorBlock {
  std::string key;  // placementKey
  std::string lessonId;
  Whole day = 0;
  Whole period = 0;
  Whole length = 1;
  bool locked = false;
  std::string title;    // short name, else code, else "?", and " (2)" for a double block
  std::string teacher;  // the teacher's name, empty when none
  std::string color;    // the subject's colour, "#777" when the subject is missing
};

struct EditorChip {
  std::string lessonId;
  Whole blockLength = 1;
  Whole missing = 0;
  std::string text;  // "{short or code} · {teacher code} · faltam {missing}"
  std::string color;
};

struct ClassEditorView {
  bool found = false;  // the class and its shift exist
  std::string shiftName;
  std::vector<EditorDay> days;        // the active days
  std::vector<EditorPeriod> periods;  // the periods of the class's shift
  std::vector<EditorBlock> blocks;    // placements of the class on active days, in list order
  std::vector<EditorChip> chips;      // its missing blocks, in lesson order
};

[[nodiscard]] ClassEditorView classEditorView(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                              std::string_view classId);

// The classes in the order the selectors list them: by grade, then by name in Portuguese order.
[[nodiscard]] std::vector<const SchoolClass*> classesInOrder(const SchoolDocument& doc);

// The label text of a subject: its short name, else its code, else `fallback`.
[[nodiscard]] std::string subjectLabel(const Subject* subject, std::string_view fallback);

}  // namespace quorvel
