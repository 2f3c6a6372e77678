// The solver's state: the static model derived from the problem (lesson parts, slots,
// who competes with whom) and the incremental assignment of blocks that both search
// phases read and write.
//
//   Model model = buildModel(problem);
//   Assignment a(model);
//   if (a.fits(part, day, period, 2)) a.place(part, day, period, 2, /*fixed=*/false);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/problem.h"

namespace quorvel::solver {

// A lesson is taught in up to two parts: the periods that belong in its subject's special
// room and the others. Holding a room period in the room is a goal, not a rule: when the
// room is full, a block of the room part may be held in the class's own room instead
// (Block::outside), and the result says how many periods went there and why.
struct Part {
  int lesson = 0;
  bool inRoom = false;
  int periods = 0;  // weekly periods of this part
};

struct Model {
  const Problem* problem = nullptr;
  std::vector<Part> parts;
  std::vector<std::vector<int>> partsOfLesson;
  std::vector<std::vector<int>> lessonsOfClass;
  std::vector<std::vector<int>> lessonsOfTeacher;
  std::vector<std::vector<int>> partsOfRoom;  // in-room parts only
  int days = 0;
  int slotsPerDay = 0;  // all shifts side by side

  // Global slot of (day, period of the lesson's shift).
  int slot(int lesson, int day, int period) const {
    const ProblemLesson& l = problem->lessons[lesson];
    return day * slotsPerDay + problem->shifts[problem->classes[l.classIndex].shift].offset + period;
  }
  int shiftPeriods(int lesson) const {
    return static_cast<int>(problem->shiftOf(problem->lessons[lesson]).periods.size());
  }
  int totalPeriods() const;
};

[[nodiscard]] Model buildModel(const Problem& problem);

struct Block {
  int part = 0;
  int day = 0;
  int period = 0;
  int length = 1;
  bool fixed = false;  // holds a pinned period; never moved by the search
  bool outside = false;  // a block of a room part held outside the room; uses no room
};

// Incremental occupancy of classes, teachers and rooms, with the daily counts. Every hard
// rule of the verification is answered here in O(length) time.
class Assignment {
 public:
  explicit Assignment(const Model& model);

  const Model& model() const { return *model_; }

  // Whether the block may be added as the timetable stands. `outside`: a block of a room
  // part held outside the room, which needs no room space.
  [[nodiscard]] bool fits(int part, int day, int period, int length, bool outside = false) const;
  // The rules that do not depend on other blocks: shift bounds, breaks, availability.
  [[nodiscard]] bool fitsStatically(int part, int day, int period, int length) const;
  // Blocks to take out so that the block fits; false when a pinned block or a static rule
  // stands in the way. `out` is cleared first.
  bool conflicts(int part, int day, int period, int length, std::vector<int>& out, bool outside = false) const;

  int place(int part, int day, int period, int length, bool fixed, bool outside = false);
  void remove(int block);

  bool alive(int block) const { return alive_[block]; }
  const Block& block(int id) const { return blocks_[id]; }
  int blockCount() const { return static_cast<int>(blocks_.size()); }
  // Live blocks, in id order.
  std::vector<Block> liveBlocks() const;

  int placedOfPart(int part) const { return placedOfPart_[part]; }
  int placedOfLesson(int lesson) const;
  int unplacedPeriods() const;
  // Periods of room parts held outside their room.
  int outsidePeriods() const { return outside_; }
  int classAt(int classIndex, int globalSlot) const { return classAt_[classIndex * stride_ + globalSlot]; }
  int teacherAt(int teacher, int globalSlot) const { return teacherAt_[teacher * stride_ + globalSlot]; }
  int roomUse(int room, int globalSlot) const { return roomUse_[room * stride_ + globalSlot]; }
  int lessonDay(int lesson, int day) const { return lessonDay_[lesson * model_->days + day]; }
  int teacherDay(int teacher, int day) const { return teacherDay_[teacher * model_->days + day]; }

  // Empty periods between the first and the last lesson of one class's day.
  int classDayGaps(int classIndex, int day) const;
  int classGaps() const;

 private:
  const Model* model_;
  int stride_;  // days * slotsPerDay
  std::vector<Block> blocks_;
  std::vector<bool> alive_;
  std::vector<int> freeIds_;
  std::vector<int> placedOfPart_;
  std::vector<int> classAt_;    // block id or -1
  std::vector<int> teacherAt_;  // block id or -1
  std::vector<int> roomUse_;    // number of in-room blocks
  std::vector<int> lessonDay_;
  std::vector<int> teacherDay_;
  int outside_ = 0;
};

}  // namespace quorvel::solver
