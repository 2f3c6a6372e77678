// Class, teacher and room occupancy with the daily counts: the hard rules, incrementally.
#include <algorithm>

#include "solver/state.h"

namespace quorvel::solver {

int Model::totalPeriods() const {
  int total = 0;
  for (const Part& p : parts) total += p.periods;
  return total;
}

// Splits each lesson into at most two parts, one for its room periods and one for the rest: 3
// hours with 2 room periods give a room part of 2 and an ordinary part of 1. The model keeps a
// pointer to the problem, which must outlive it.
Model buildModel(const Problem& problem) {
  Model m;
  m.problem = &problem;
  m.days = problem.dayCount();
  m.slotsPerDay = problem.slotsPerDay;
  m.partsOfLesson.resize(problem.lessons.size());
  m.lessonsOfClass.resize(problem.classes.size());
  m.lessonsOfTeacher.resize(problem.teachers.size());
  m.partsOfRoom.resize(problem.rooms.size());
  for (int l = 0; l < static_cast<int>(problem.lessons.size()); ++l) {
    const ProblemLesson& lesson = problem.lessons[l];
    m.lessonsOfClass[lesson.classIndex].push_back(l);
    if (lesson.teacher >= 0) m.lessonsOfTeacher[lesson.teacher].push_back(l);
    if (lesson.roomPeriods > 0) {
      // The size before the push is the index the new part is about to get.
      m.partsOfLesson[l].push_back(static_cast<int>(m.parts.size()));
      m.partsOfRoom[problem.subjects[lesson.subject].room].push_back(static_cast<int>(m.parts.size()));
      m.parts.push_back({l, true, lesson.roomPeriods});
    }
    if (lesson.hours > lesson.roomPeriods) {
      m.partsOfLesson[l].push_back(static_cast<int>(m.parts.size()));
      m.parts.push_back({l, false, lesson.hours - lesson.roomPeriods});
    }
  }
  return m;
}

// Each table is one flat array with a row of days times slots for each class, teacher or room.
// With 5 days of 12 slots, slot 3 of day 1 for class 2 sits at 2 * 60 + 12 + 3 = 135. In the class
// and teacher tables -1 means free; other values are block ids.
Assignment::Assignment(const Model& model)
    : model_(&model), stride_(model.days * model.slotsPerDay) {
  const Problem& p = *model.problem;
  placedOfPart_.assign(model.parts.size(), 0);
  classAt_.assign(p.classes.size() * stride_, -1);
  teacherAt_.assign(p.teachers.size() * stride_, -1);
  roomUse_.assign(p.rooms.size() * stride_, 0);
  lessonDay_.assign(p.lessons.size() * model.days, 0);
  teacherDay_.assign(p.teachers.size() * model.days, 0);
}

// Tests only what the problem itself fixes, whatever is placed so far. A refusal here can't be
// cured by taking blocks out, which is why conflicts() gives up on it at once.
bool Assignment::fitsStatically(int part, int day, int period, int length) const {
  const Part& pt = model_->parts[part];
  const Problem& p = *model_->problem;
  const ProblemLesson& lesson = p.lessons[pt.lesson];
  const ProblemShift& shift = p.shiftOf(lesson);
  if (day < 0 || day >= model_->days || period < 0 || length < 1 || length > 2) return false;
  // This must precede the look at joinable, which is indexed by the period.
  if (period + length > static_cast<int>(shift.periods.size())) return false;
  if (length == 2 && !shift.joinable[period]) return false;
  if (length > lesson.dailyLimit) return false;
  if (lesson.teacher >= 0) {
    const ProblemTeacher& t = p.teachers[lesson.teacher];
    if (length > t.maxPerDay) return false;
    int base = day * model_->slotsPerDay + shift.offset + period;
    for (int i = 0; i < length; ++i) {
      if (t.unavailable[base + i]) return false;
    }
  }
  return true;
}

bool Assignment::fits(int part, int day, int period, int length, bool outside) const {
  if (!fitsStatically(part, day, period, length)) return false;
  const Part& pt = model_->parts[part];
  // The part has its own quota besides the lesson's daily limit. conflicts() doesn't test it, so
  // its callers have to.
  if (placedOfPart_[part] + length > pt.periods) return false;
  const Problem& p = *model_->problem;
  const ProblemLesson& lesson = p.lessons[pt.lesson];
  if (lessonDay(pt.lesson, day) + length > lesson.dailyLimit) return false;
  if (lesson.teacher >= 0 &&
      teacherDay(lesson.teacher, day) + length > p.teachers[lesson.teacher].maxPerDay) {
    return false;
  }
  int base = model_->slot(pt.lesson, day, period);
  // With -1 the room test below is skipped, both for parts without a room and for a room part held
  // outside.
  int room = pt.inRoom && !outside ? p.subjects[lesson.subject].room : -1;
  for (int i = 0; i < length; ++i) {
    if (classAt(lesson.classIndex, base + i) >= 0) return false;
    if (lesson.teacher >= 0 && teacherAt(lesson.teacher, base + i) >= 0) return false;
    if (room >= 0 && roomUse(room, base + i) >= p.rooms[room].capacity) return false;
  }
  return true;
}

// Collects in `out` the ids of blocks that must leave for this placement to fit, without removing
// them. After true, removing them all makes fits() hold, provided the part still has enough
// periods to place. After false, `out` may hold a partial list that is of no use.
bool Assignment::conflicts(int part, int day, int period, int length, std::vector<int>& out, bool outside) const {
  out.clear();
  if (!fitsStatically(part, day, period, length)) return false;
  const Part& pt = model_->parts[part];
  const Problem& p = *model_->problem;
  const ProblemLesson& lesson = p.lessons[pt.lesson];
  auto take = [&](int id) {
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  };
  auto taken = [&](int id) { return std::find(out.begin(), out.end(), id) != out.end(); };
  int base = model_->slot(pt.lesson, day, period);
  for (int i = 0; i < length; ++i) {
    int c = classAt(lesson.classIndex, base + i);
    if (c >= 0) take(c);
    if (lesson.teacher >= 0) {
      int t = teacherAt(lesson.teacher, base + i);
      if (t >= 0) take(t);
    }
  }
  if (pt.inRoom && !outside) {
    int room = p.subjects[lesson.subject].room;
    for (int i = 0; i < length; ++i) {
      int s = base + i;
      int use = roomUse(room, s);
      // Frees places in the full room one block at a time. A class has at most one block in a
      // slot, so the class table leads from each part to its block, which counts only if it is of
      // that part and really uses the room.
      for (int other : model_->partsOfRoom[room]) {
        if (use < p.rooms[room].capacity) break;
        int otherClass = p.lessons[model_->parts[other].lesson].classIndex;
        int id = classAt(otherClass, s);
        if (id < 0 || blocks_[id].part != other || blocks_[id].outside) continue;
        // This block is leaving already, for the class or the teacher, so its place is counted as
        // freed without listing it twice.
        if (taken(id)) { --use; continue; }
        if (blocks_[id].fixed) continue;
        take(id);
        --use;
      }
      // Only taken blocks can have lowered the count; count them again to be exact.
      int remaining = roomUse(room, s);
      for (int id : out) {
        const Block& b = blocks_[id];
        const Part& bp = model_->parts[b.part];
        if (!bp.inRoom || b.outside || p.subjects[p.lessons[bp.lesson].subject].room != room) continue;
        int first = model_->slot(bp.lesson, b.day, b.period);
        if (s >= first && s < first + b.length) --remaining;
      }
      // Still full means that fixed blocks hold the room: with capacity 1 and a fixed block in it,
      // 1 remains and the placement is refused.
      if (remaining >= p.rooms[room].capacity) return false;
    }
  }
  // Daily limits: take further blocks of the same lesson (or teacher) on that day.
  auto periodsOut = [&](auto belongs) {
    int n = 0;
    for (int id : out) {
      if (blocks_[id].day == day && belongs(blocks_[id])) n += blocks_[id].length;
    }
    return n;
  };
  int limit = lesson.dailyLimit;
  auto ofLesson = [&](const Block& b) { return model_->parts[b.part].lesson == pt.lesson; };
  // Blocks already in `out` no longer weigh on the day. With a limit of 2, two periods there and
  // none leaving, one more gives 2 - 0 + 1 - 2 = 1 period too many; taking out a double brings
  // that to -1.
  int excess = lessonDay(pt.lesson, day) - periodsOut(ofLesson) + length - limit;
  if (excess > 0) {
    const ProblemShift& shift = p.shiftOf(lesson);
    int dayBase = model_->slot(pt.lesson, day, 0);
    for (int q = 0; q < static_cast<int>(shift.periods.size()) && excess > 0; ++q) {
      int id = classAt(lesson.classIndex, dayBase + q);
      // A double shows up in two slots, and the test for taken blocks keeps it from being
      // subtracted twice.
      if (id < 0 || taken(id) || !ofLesson(blocks_[id]) || blocks_[id].fixed) continue;
      take(id);
      excess -= blocks_[id].length;
    }
    if (excess > 0) return false;
  }
  if (lesson.teacher >= 0) {
    const ProblemTeacher& t = p.teachers[lesson.teacher];
    auto ofTeacher = [&](const Block& b) {
      return p.lessons[model_->parts[b.part].lesson].teacher == lesson.teacher;
    };
    // Worked out after the lesson's step, so that blocks taken there count as gone for the teacher
    // too.
    int over = teacherDay(lesson.teacher, day) - periodsOut(ofTeacher) + length - t.maxPerDay;
    int dayBase = day * model_->slotsPerDay;
    // Covers the slots of all shifts, since a teacher's daily limit spans every shift they teach
    // in.
    for (int s = 0; s < model_->slotsPerDay && over > 0; ++s) {
      int id = teacherAt(lesson.teacher, dayBase + s);
      if (id < 0 || taken(id) || blocks_[id].fixed) continue;
      take(id);
      over -= blocks_[id].length;
    }
    if (over > 0) return false;
  }
  // Blocks in the way of the class or teacher were listed without asking whether they are fixed,
  // so that is settled here.
  for (int id : out) {
    if (blocks_[id].fixed) return false;
  }
  return true;
}

// Writes the block into every table without checking any rule. The caller must know that it fits,
// or the ids of blocks already in those slots are overwritten. The id returned is good until
// remove(), after which a later block may get it.
int Assignment::place(int part, int day, int period, int length, bool fixed, bool outside) {
  int id;
  if (freeIds_.empty()) {
    id = static_cast<int>(blocks_.size());
    blocks_.push_back({});
    alive_.push_back(false);
  } else {
    id = freeIds_.back();
    freeIds_.pop_back();
  }
  const Part& pt = model_->parts[part];
  // The flag means something only for a room part. Dropping it elsewhere keeps the outside total a
  // count of room periods.
  outside = outside && pt.inRoom;
  blocks_[id] = Block{part, day, period, length, fixed, outside};
  alive_[id] = true;
  const Problem& p = *model_->problem;
  const ProblemLesson& lesson = p.lessons[pt.lesson];
  int base = model_->slot(pt.lesson, day, period);
  int room = pt.inRoom && !outside ? p.subjects[lesson.subject].room : -1;
  if (outside) outside_ += length;
  for (int i = 0; i < length; ++i) {
    classAt_[lesson.classIndex * stride_ + base + i] = id;
    if (lesson.teacher >= 0) teacherAt_[lesson.teacher * stride_ + base + i] = id;
    if (room >= 0) ++roomUse_[room * stride_ + base + i];
  }
  placedOfPart_[part] += length;
  lessonDay_[pt.lesson * model_->days + day] += length;
  if (lesson.teacher >= 0) teacherDay_[lesson.teacher * model_->days + day] += length;
  return id;
}

// Undoes place() step by step, using the day, length and outside flag stored in the block. The id
// must be alive: a second removal would lower the counts again and put the id on the free list
// twice.
void Assignment::remove(int id) {
  const Block b = blocks_[id];
  const Part& pt = model_->parts[b.part];
  const Problem& p = *model_->problem;
  const ProblemLesson& lesson = p.lessons[pt.lesson];
  int base = model_->slot(pt.lesson, b.day, b.period);
  int room = pt.inRoom && !b.outside ? p.subjects[lesson.subject].room : -1;
  if (b.outside) outside_ -= b.length;
  for (int i = 0; i < b.length; ++i) {
    classAt_[lesson.classIndex * stride_ + base + i] = -1;
    if (lesson.teacher >= 0) teacherAt_[lesson.teacher * stride_ + base + i] = -1;
    if (room >= 0) --roomUse_[room * stride_ + base + i];
  }
  placedOfPart_[b.part] -= b.length;
  lessonDay_[pt.lesson * model_->days + b.day] -= b.length;
  if (lesson.teacher >= 0) teacherDay_[lesson.teacher * model_->days + b.day] -= b.length;
  alive_[id] = false;
  freeIds_.push_back(id);
}

// Dead ids are skipped, so a position in this list is not a block id.
std::vector<Block> Assignment::liveBlocks() const {
  std::vector<Block> live;
  for (int id = 0; id < blockCount(); ++id) {
    if (alive_[id]) live.push_back(blocks_[id]);
  }
  return live;
}

int Assignment::placedOfLesson(int lesson) const {
  int n = 0;
  for (int part : model_->partsOfLesson[lesson]) n += placedOfPart_[part];
  return n;
}

int Assignment::unplacedPeriods() const {
  int n = 0;
  for (int part = 0; part < static_cast<int>(model_->parts.size()); ++part) {
    n += model_->parts[part].periods - placedOfPart_[part];
  }
  return n;
}

// Counts empty periods between the first and last lesson of the day, not those before or after.
// Lessons in periods 0 and 3 give 3 - 0 + 1 - 2 = 2; an empty day gives 0.
int Assignment::classDayGaps(int classIndex, int day) const {
  const Problem& p = *model_->problem;
  const ProblemShift& shift = p.shifts[p.classes[classIndex].shift];
  int base = classIndex * stride_ + day * model_->slotsPerDay + shift.offset;
  int n = static_cast<int>(shift.periods.size());
  int first = -1, last = -1, used = 0;
  for (int q = 0; q < n; ++q) {
    if (classAt_[base + q] >= 0) {
      if (first < 0) first = q;
      last = q;
      ++used;
    }
  }
  return first < 0 ? 0 : last - first + 1 - used;
}

int Assignment::classGaps() const {
  int total = 0;
  for (int c = 0; c < static_cast<int>(model_->problem->classes.size()); ++c) {
    for (int d = 0; d < model_->days; ++d) total += classDayGaps(c, d);
  }
  return total;
}

}  // namespace quorvel::solver
