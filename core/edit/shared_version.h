// One version of the document kept in the undo history as immutable, shared pieces.
//
// Every list element and every small record sits behind its own pointer. A version built
// from an edited copy reuses the previous version's pointer for every piece the edit left
// equal, so a history of single-field edits holds one document plus, per step, the
// changed elements and the pointer lists of the lists that changed.
//
//   SharedVersion v1 = SharedVersion::share(edited, &v0);   // pieces of v0 reused
//   SchoolDocument again = v1.assemble();                   // an independent document
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/document.h"

namespace quorvel {

template <class T>
using SharedList = std::shared_ptr<const std::vector<std::shared_ptr<const T>>>;

class SharedVersion {
 public:
  // The pieces of doc; with a previous version, each piece equal to the previous one is
  // that very piece. Insertions and removals of runs of elements keep the rest shared.
  [[nodiscard]] static SharedVersion share(const SchoolDocument& doc, const SharedVersion* previous);

  // A complete copy of the version, independent of every other document.
  [[nodiscard]] SchoolDocument assemble() const;

  // How many of this version's pieces (lists and their elements, records) are the very
  // pieces of other; total pieces alone with other == nullptr.
  [[nodiscard]] std::size_t piecesSharedWith(const SharedVersion* other) const;

 private:
  struct SharedTimetable {
    std::shared_ptr<const Timetable> header;  // the timetable without its two lists
    SharedList<Placement> placements;
    SharedList<UnplacedBlock> unplaced;
  };

  std::string format_;
  Whole version_ = 1;
  bool timetableKey_ = true;
  std::shared_ptr<const School> school_;
  SharedList<Day> days_;
  SharedList<Shift> shifts_;
  SharedList<Room> rooms_;
  SharedList<Subject> subjects_;
  std::shared_ptr<const StudyPlan> plan_;
  SharedList<SchoolClass> classes_;
  SharedList<Teacher> teachers_;
  SharedList<Lesson> lessons_;
  SharedList<FixedLesson> fixed_;
  std::shared_ptr<const Rules> rules_;
  std::optional<SharedTimetable> timetable_;
};

}  // namespace quorvel
