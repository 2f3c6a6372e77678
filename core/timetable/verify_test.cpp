/*
 * Checks the timetable verifier in three ways: fixed cases on the shared test school, a second
 * implementation run on random timetables, and the check that works on the solver's problem. The
 * fixed cases mostly compare conflicts as text, so code, message, cells and order are pinned
 * together. For the random cases one seeded generator draws a school and then placements for it.
 * Naive recomputes the expected conflicts by scanning plain lists, and its output must match in
 * the same order. The last tests feed equal blocks to the document check and the problem check,
 * translating between weekday indexes and active-day numbers.
 */
#include "core/timetable/verify.h"

#include <random>

#include <gtest/gtest.h>

#include "core/model/calendar.h"
#include "core/model/study_plan.h"
#include "core/timetable/problem.h"
#include "core/timetable/problem_check.h"
#include "core/timetable/test_school.h"

namespace quorvel {
namespace {

using testing::block;
using testing::testSchool;

// Flattens a conflict into one string, so a single comparison covers all its parts and a failed
// test prints readable text. An absent class or teacher shows as "-". A period of -1 stands for
// the whole day, as in "[8A,-,0,-1]" for a daily limit.
std::string describe(const Conflict& c) {
  std::string text = c.code + " " + c.message;
  for (const ConflictCell& cell : c.cells) {
    text += " [" + cell.classId.value_or("-") + "," + cell.teacherId.value_or("-") + "," +
            std::to_string(cell.day) + "," + std::to_string(cell.period) + "]";
  }
  return text;
}

std::vector<std::string> describeAll(const std::vector<Conflict>& conflicts) {
  std::vector<std::string> out;
  for (const Conflict& c : conflicts) out.push_back(describe(c));
  return out;
}

// Keeps the order in which the verifier reports, so a comparison with this result also fails when
// the right conflicts come out in another sequence.
std::vector<std::string> verify(const SchoolDocument& d, const std::vector<Placement>& placements) {
  return describeAll(verifyPlacements(d, placements));
}

TEST(VerifyPlacements, EmptyListHasNoConflict) { EXPECT_TRUE(verifyPlacements(testSchool(), {}).empty()); }

TEST(VerifyPlacements, PlacementChecksInOrderWithTheirCells) {
  SchoolDocument d = testSchool();
  // The class exists but its shift id "gone" matches no shift. The message can therefore still
  // name 9A, while the block is reported as unknown.
  d.classes.push_back({"9A", "9A", 9, "", "X", "gone", "", std::nullopt});
  Lesson orphan;
  orphan.id = "9A-mat", orphan.classId = "9A", orphan.subjectId = "mat";
  d.lessons.push_back(orphan);
  Placement flagged = block("8A-mat", 1, 0);
  flagged.inRoom = true;
  // The blocks break one rule each, and the reports follow the order of the list. 8A-fis starts at
  // period 5 with length 2, so it runs past the end of the shift. 8A-por covers periods 2 and 3,
  // on either side of the break. The two unknown conflicts carry no cell.
  EXPECT_EQ(verify(d, {block("deleted", 0, 0), block("9A-mat", 0, 0), block("8A-mat", 5, 1),
                       block("8A-fis", 0, 5, 2), block("8A-por", 0, 2, 2), flagged}),
            (std::vector<std::string>{
                "unknown Aula de uma atribuição que já não existe.",
                "unknown 9A / Matemática: turma ou turno inexistente.",
                "day 8A / Matemática: aula num dia não lectivo. [8A,ana,5,1]",
                "period 8A / Física: tempo fora do turno. [8A,rui,0,5]",
                "double 8A / Português: tempo duplo atravessa um intervalo. [8A,eva,0,2]",
                "room_flag 8A / Matemática: marcada numa sala especial que a disciplina não tem. [8A,ana,1,0]",
            }));
}

TEST(VerifyPlacements, DoubleBlockMayNotSpanTheBigBreak) {
  const SchoolDocument d = testSchool();
  // Periods count from 0 and the big break lies between 2 and 3. Doubles on 0-1 and 3-4 stay on
  // one side of it, while a double on 2-3 crosses it.
  EXPECT_TRUE(verifyPlacements(d, {block("8A-por", 0, 0, 2)}).empty());
  EXPECT_TRUE(verifyPlacements(d, {block("8A-por", 0, 3, 2)}).empty());
  EXPECT_EQ(verifyPlacements(d, {block("8A-por", 0, 2, 2)}).at(0).code, "double");
}

TEST(VerifyPlacements, ClashesAreReportedByEveryLaterPlacement) {
  SchoolDocument d = testSchool();
  d.lessons[3].teacherId = "rui";  // 8B-mat taught by rui, who also teaches 8A-fis
  // Three lessons of one class share a period. The first is accepted, and the second and third
  // give one conflict each: the third clashes with two earlier blocks but is still reported once.
  EXPECT_EQ(verify(d, {block("8A-mat", 0, 0), block("8A-fis", 0, 0), block("8A-por", 0, 0)}),
            (std::vector<std::string>{
                "class A turma 8A tem duas aulas no mesmo tempo (Segunda-feira, 1.º tempo). [8A,rui,0,0]",
                "class A turma 8A tem duas aulas no mesmo tempo (Segunda-feira, 1.º tempo). [8A,eva,0,0]",
            }));
  EXPECT_EQ(verify(d, {block("8A-fis", 2, 3), block("8B-mat", 2, 3)}),
            (std::vector<std::string>{
                "teacher Rui Mate está em duas turmas ao mesmo tempo (Quarta-feira, Manhã, 4.º tempo). [8B,rui,2,3]",
            }));
  // The same period number in the afternoon shift is another time.
  EXPECT_TRUE(verifyPlacements(d, {block("8A-fis", 2, 3), block("8C-fis", 2, 3)}).empty());
}

TEST(VerifyPlacements, UnavailablePeriodsMatchTheStoredKeyExactly) {
  SchoolDocument d = testSchool();
  // Keys read day, shift, period. The 8A double covers periods 0 and 1 and hits "0|m|1". 8B at
  // period 2 builds "0|m|2", which differs from the stored "01|m|2", so nothing is reported. 8C is
  // in the afternoon shift and hits "0|t|3".
  d.teachers[0].unavailable = {"0|m|1", "01|m|2", "0|t|3"};
  EXPECT_EQ(verify(d, {block("8A-mat", 0, 0, 2), block("8B-mat", 0, 2), block("8C-mat", 0, 3)}),
            (std::vector<std::string>{
                "unavailable Ana Lopes tem aula num tempo em que está indisponível. [8A,ana,0,1]",
                "unavailable Ana Lopes tem aula num tempo em que está indisponível. [8C,ana,0,3]",
            }));
}

TEST(VerifyPlacements, RoomCapacityIsPerDayShiftAndPeriod) {
  SchoolDocument d = testSchool();
  d.rooms[0].capacity = 2;
  d.lessons[1].teacherId.reset();  // keep teachers out of it
  d.lessons[4].teacherId.reset();
  d.lessons[7].teacherId.reset();
  // With 8C moved to the morning, all three classes need the room in the same shift and period: 3
  // against a capacity of 2. The conflict belongs to the room, so its cell names no class or
  // teacher.
  d.classes[2].shiftId = "m";
  EXPECT_EQ(verify(d, {block("8A-fis", 0, 0), block("8B-fis", 0, 0), block("8C-fis", 0, 0)}),
            (std::vector<std::string>{"room A sala Laboratório tem 3 turmas ao mesmo tempo (lotação 2). [-,-,0,0]"}));
  // Back in the afternoon, 8C no longer shares the period: two classes in the morning and one in
  // the afternoon both fit the capacity of 2.
  d.classes[2].shiftId = "t";
  EXPECT_TRUE(verifyPlacements(d, {block("8A-fis", 0, 0), block("8B-fis", 0, 0), block("8C-fis", 0, 0)}).empty());
  // A block explicitly outside the room leaves it free; an absent flag means inside.
  d.rooms[0].capacity = 1;
  Placement outside = block("8B-fis", 0, 0);
  outside.inRoom = false;
  EXPECT_TRUE(verifyPlacements(d, {block("8A-fis", 0, 0), outside}).empty());
  EXPECT_EQ(verifyPlacements(d, {block("8A-fis", 0, 0), block("8B-fis", 0, 0)}).size(), 1u);
}

TEST(VerifyPlacements, DailyLimitsOfLessonsAndTeachers) {
  SchoolDocument d = testSchool();
  // The conflict concerns a whole day, so there is one for the lesson rather than one per extra
  // period, and its cell has period -1 and no teacher.
  EXPECT_EQ(verify(d, {block("8A-mat", 0, 0), block("8A-mat", 0, 1), block("8A-mat", 0, 3)}),
            (std::vector<std::string>{"daymax 8A / Matemática: 3 tempos no mesmo dia (máximo 2). [8A,-,0,-1]"}));
  // The daily limit rises with the load: 11 periods over 5 days allow 3.
  d.lessons[0].hoursOverride = 11;
  EXPECT_TRUE(verifyPlacements(d, {block("8A-mat", 0, 0), block("8A-mat", 0, 1), block("8A-mat", 0, 3)}).empty());

  // Eight periods on Monday across both shifts, against the default limit of 7.
  d = testSchool();
  // One teacher for everything, ample hours, a high subject limit and no rooms leave the teacher's
  // daily total as the one rule this day breaks.
  for (Lesson& l : d.lessons) l.teacherId = "ana", l.hoursOverride = 12;
  for (Subject& s : d.subjects) s.maxPerDay = 6, s.roomId.reset();
  std::vector<Placement> day = {block("8A-mat", 0, 0), block("8A-fis", 0, 1), block("8A-por", 0, 3),
                                block("8C-mat", 0, 0), block("8C-fis", 0, 1), block("8C-por", 0, 2),
                                block("8C-mat", 0, 3), block("8C-fis", 0, 4)};
  EXPECT_EQ(verify(d, day), (std::vector<std::string>{"teacherday Ana Lopes: 8 tempos em Segunda-feira (máximo 7)."}));
  // The teacher's own maximum replaces the default of 7, and a total equal to the limit is
  // allowed: 8 periods against 8.
  d.teachers[0].maxPerDay = 8;
  EXPECT_TRUE(verifyPlacements(d, day).empty());
}

TEST(VerifyPlacements, ExcessAndRoomExcessPerLesson) {
  SchoolDocument d = testSchool();
  d.subjects[1].roomHours = 1;
  // Two single blocks and a double make 4 periods, one more than the lesson's 3. None carries a
  // room flag, so all 4 also count as inside the room, against the 1 it needs.
  EXPECT_EQ(verify(d, {block("8A-fis", 0, 0), block("8A-fis", 1, 0), block("8A-fis", 2, 0, 2)}),
            (std::vector<std::string>{
                "excess 8A / Física: 4 tempos no horário, mas só tem 3.",
                "room_excess 8A / Física: 4 tempos na sala especial, mas a disciplina só precisa de 1.",
            }));
  // The need is capped by the lesson's own hours: 5 room hours for a lesson of 3 periods give 3.
  d.subjects[1].roomHours = 5;
  EXPECT_EQ(roomPeriodsNeeded(d, d.lessons[1]), 3);
  // Zero is a real value meaning no period in the room, unlike an absent one, which below makes
  // all 3 periods need it. A subject without a room needs 0 either way.
  d.subjects[1].roomHours = 0;
  EXPECT_EQ(roomPeriodsNeeded(d, d.lessons[1]), 0);
  EXPECT_EQ(verify(d, {block("8A-fis", 0, 0)}).at(0),
            "room_excess 8A / Física: 1 tempos na sala especial, mas a disciplina só precisa de 0.");
  d.subjects[1].roomHours.reset();
  EXPECT_EQ(roomPeriodsNeeded(d, d.lessons[1]), 3);
  EXPECT_EQ(roomPeriodsNeeded(d, d.lessons[0]), 0);
}

TEST(VerifyPlacements, InactiveDayStillCountsAndDeletedLessonCountsNowhere) {
  const SchoolDocument d = testSchool();
  // The two Saturday blocks are reported for the day and still enter the later rules, so the
  // second also clashes with the first. The deleted lesson gives its single unknown conflict and
  // takes part in nothing else.
  EXPECT_EQ(verify(d, {block("8A-mat", 5, 0), block("8A-fis", 5, 0), block("gone", 5, 0)}),
            (std::vector<std::string>{
                "day 8A / Matemática: aula num dia não lectivo. [8A,ana,5,0]",
                "day 8A / Física: aula num dia não lectivo. [8A,rui,5,0]",
                "class A turma 8A tem duas aulas no mesmo tempo (Sábado, 1.º tempo). [8A,rui,5,0]",
                "unknown Aula de uma atribuição que já não existe.",
            }));
}

TEST(PlacementHelpers, KeysPeriodsRoomsTotalsAndMissingBlocks) {
  SchoolDocument d = testSchool();
  Placement p = block("8A-por", 3, 2, 2);
  // The key holds lesson, day and start period but not the length, so a single and a double block
  // starting at the same place share a key.
  EXPECT_EQ(placementKey(p), "8A-por|3|2");
  // A block covers its start up to, but not including, start plus length: 2 and 3 here, not 4.
  EXPECT_TRUE(occupiesPeriod(p, 3, 3));
  EXPECT_FALSE(occupiesPeriod(p, 3, 4));
  EXPECT_FALSE(occupiesPeriod(p, 2, 2));

  Placement fis = block("8A-fis", 0, 0);
  EXPECT_TRUE(countsInRoom(d, fis));
  fis.inRoom = false;
  EXPECT_FALSE(countsInRoom(d, fis));
  Placement mat = block("8A-mat", 0, 0);
  // The flag alone does not put a block in a room; the subject must have one too. A block of a
  // deleted lesson counts nowhere.
  mat.inRoom = true;
  EXPECT_FALSE(countsInRoom(d, mat));
  EXPECT_FALSE(countsInRoom(d, block("gone", 0, 0)));

  d.lessons[5].teacherId.reset();  // 8B-por: left out of the total and of the missing blocks
  // The double and the single make 3 placed periods, and the block of the deleted lesson adds
  // none.
  const std::vector<Placement> placed = {block("8A-por", 0, 0, 2), block("8A-por", 1, 0), block("gone", 0, 3)};
  const PlacementTotals totals = placementTotals(d, placed);
  EXPECT_EQ(totals.placed, 3);
  // Nine lessons in three classes of 11 periods each make 33, less the 4 of 8B-por: 29.
  EXPECT_EQ(totals.total, 9 * 11 / 3 - 4);
  const std::vector<MissingBlock> missing = missingBlocks(d, placed);
  ASSERT_EQ(missing.size(), 8u);
  EXPECT_EQ(missing[0].lessonId, "8A-mat");
  EXPECT_EQ(missing[2].lessonId, "8A-por");
  // 8A-por has 3 of its 4 periods placed, so one is missing and the block to place is a single.
  // 8C-por has nothing placed and still asks for a double.
  EXPECT_EQ(missing[2].missing, 1);
  EXPECT_EQ(missing[2].blockLength, 1);
  EXPECT_EQ(missing[4].lessonId, "8B-fis");  // 8B-por has no teacher
  EXPECT_EQ(missing[7].lessonId, "8C-por");
  EXPECT_EQ(missing[7].blockLength, 2);
}

// ---- An independent checker: every pair of placements, every rule, no tables. ----

struct Naive {
  // Held by reference, so the document must outlive the checker. The lookups below scan from the
  // start and return the first match, or null when the id is not found.
  const SchoolDocument& d;

  const Lesson* lesson(const std::string& id) const {
    for (const Lesson& l : d.lessons) if (l.id == id) return &l;
    return nullptr;
  }
  const SchoolClass* schoolClass(const std::string& id) const {
    for (const SchoolClass& c : d.classes) if (c.id == id) return &c;
    return nullptr;
  }
  const Subject* subject(const std::string& id) const {
    for (const Subject& s : d.subjects) if (s.id == id) return &s;
    return nullptr;
  }
  const Teacher* teacher(const Lesson& l) const {
    if (!l.teacherId) return nullptr;
    for (const Teacher& t : d.teachers) if (t.id == *l.teacherId) return &t;
    return nullptr;
  }
  // Shows "?" for a class or subject that is not found, so a label can be built before the class
  // has been checked.
  std::string label(const Lesson& l) const {
    const SchoolClass* c = schoolClass(l.classId);
    const Subject* s = subject(l.subjectId);
    return (c ? c->name : "?") + " / " + (s ? s->name : "?");
  }
  std::string dayName(Whole day) const { return day >= 0 && day < 6 ? d.days[day].name : "?"; }
  // An empty room id counts as no room, and an absent flag counts as inside. True also guarantees
  // that the lesson, its subject and the room id exist, which the room counting in run relies on.
  bool inRoom(const Placement& p) const {
    const Lesson* l = lesson(p.lessonId);
    const Subject* s = l ? subject(l->subjectId) : nullptr;
    return s && s->roomId && !s->roomId->empty() && p.inRoom.value_or(true);
  }

  // Works in two passes. The first checks each placement in list order and adds the periods that
  // can be counted to a list; the second derives the totals for rooms, lessons and teachers from
  // that list. Conflicts are appended as they are found, and the order of the steps is part of the
  // expected result.
  std::vector<Conflict> run(const std::vector<Placement>& all) const {
    std::vector<Conflict> out;
    std::vector<Placement> counted;
    // Dereferences the lesson without a check, so it may be called only once the lesson has been
    // found.
    auto cellOf = [&](const Placement& p, Whole period) {
      const Lesson* l = lesson(p.lessonId);
      const Teacher* t = teacher(*l);
      ConflictCell c;
      c.classId = l->classId;
      if (t) c.teacherId = t->id;
      c.day = p.day, c.period = period;
      return c;
    };
    for (const Placement& p : all) {
      const Lesson* l = lesson(p.lessonId);
      if (!l) { out.push_back({"unknown", "Aula de uma atribuição que já não existe.", {}}); continue; }
      const SchoolClass* c = schoolClass(l->classId);
      const Shift* s = c ? findShift(d, c->shiftId) : nullptr;
      if (!s) { out.push_back({"unknown", label(*l) + ": turma ou turno inexistente.", {}}); continue; }
      // A day outside 0 to 5 counts as inactive and is never used as an index. There is no
      // continue after the report: the block still takes part in the rules that follow.
      const bool active = p.day >= 0 && p.day < 6 && d.days[p.day].active;
      if (!active) out.push_back({"day", label(*l) + ": aula num dia não lectivo.", {cellOf(p, p.period)}});
      const auto slots = shiftPeriods(*s);
      // A block that leaves the shift is dropped from the later rules. The continue also keeps the
      // slot index of the double check below within range.
      if (p.period < 0 || p.period + p.length > static_cast<Whole>(slots.size())) {
        out.push_back({"period", label(*l) + ": tempo fora do turno.", {cellOf(p, p.period)}});
        continue;
      }
      // Measures from the end of the first period to the start of the second; a gap equal to the
      // maximum is still allowed.
      if (p.length == 2 && slots[p.period + 1].start - slots[p.period].end > d.rules.maxGapConsecutive)
        out.push_back({"double", label(*l) + ": tempo duplo atravessa um intervalo.", {cellOf(p, p.period)}});
      const Subject* subj = subject(l->subjectId);
      // Only an explicit true is wrong here. An absent flag on a subject without a room is not
      // reported.
      if (p.inRoom == true && !(subj && subj->roomId && !subj->roomId->empty()))
        out.push_back({"room_flag", label(*l) + ": marcada numa sala especial que a disciplina não tem.", {cellOf(p, p.period)}});
      const Teacher* t = teacher(*l);
      for (Whole i = p.period; i < p.period + p.length; ++i) {
        const std::string at = dayName(p.day) + ", ";
        const std::string n = std::to_string(i + 1) + ".º tempo";
        // Flags rather than direct reports, so a period that clashes with several earlier blocks
        // still gives one conflict of each kind.
        bool classClash = false, teacherClash = false;
        for (const Placement& q : counted) {
          const Lesson* ql = lesson(q.lessonId);
          if (!occupiesPeriod(q, p.day, i)) continue;
          if (ql->classId == l->classId) classClash = true;
          const Teacher* qt = teacher(*ql);
          // Period numbers are relative to a shift, so the same number in another shift is no
          // clash for the teacher. The class test needs no such condition, as a class has a single
          // shift. The other lesson's class exists, because only blocks with a known class and
          // shift are counted.
          if (t && qt && qt->id == t->id && schoolClass(ql->classId)->shiftId == c->shiftId) teacherClash = true;
        }
        if (classClash) out.push_back({"class", "A turma " + c->name + " tem duas aulas no mesmo tempo (" + at + n + ").", {cellOf(p, i)}});
        if (t && teacherClash) out.push_back({"teacher", t->name + " está em duas turmas ao mesmo tempo (" + at + s->name + ", " + n + ").", {cellOf(p, i)}});
        // The key is built from plain numbers and compared as text, so a stored entry with a
        // leading zero never matches.
        if (t && std::find(t->unavailable.begin(), t->unavailable.end(),
                           std::to_string(p.day) + "|" + c->shiftId + "|" + std::to_string(i)) != t->unavailable.end())
          out.push_back({"unavailable", t->name + " tem aula num tempo em que está indisponível.", {cellOf(p, i)}});
        // Stored with length 1, each entry stands for one period, so the totals below count
        // periods and a double adds two.
        Placement one = p;
        one.period = i, one.length = 1;
        counted.push_back(one);  // period by period, so later pairs see exactly this period
      }
    }
    // Aggregates, each key in the order its first period was counted.
    std::vector<std::tuple<std::string, Whole, std::string, Whole>> roomKeys;
    std::vector<std::pair<std::string, Whole>> lessonDays, teacherDays;
    for (const Placement& q : counted) {
      const Lesson* l = lesson(q.lessonId);
      const SchoolClass* c = schoolClass(l->classId);
      if (inRoom(q)) {
        // The shift is part of the key, so morning and afternoon use of a room are counted apart
        // even under the same period number.
        auto k = std::make_tuple(*subject(l->subjectId)->roomId, q.day, c->shiftId, q.period);
        if (std::find(roomKeys.begin(), roomKeys.end(), k) == roomKeys.end()) roomKeys.push_back(k);
      }
      if (std::find(lessonDays.begin(), lessonDays.end(), std::pair{l->id, q.day}) == lessonDays.end())
        lessonDays.push_back({l->id, q.day});
      const Teacher* t = teacher(*l);
      if (t && std::find(teacherDays.begin(), teacherDays.end(), std::pair{t->id, q.day}) == teacherDays.end())
        teacherDays.push_back({t->id, q.day});
    }
    for (const auto& [room, day, shift, period] : roomKeys) {
      const Room* r = nullptr;
      for (const Room& x : d.rooms) if (x.id == room) { r = &x; break; }
      // A subject may name a room that is not in the document; without a capacity to compare with,
      // the rule is skipped.
      if (!r) continue;
      Whole n = 0;
      for (const Placement& q : counted) {
        const Lesson* l = lesson(q.lessonId);
        if (inRoom(q) && *subject(l->subjectId)->roomId == room && q.day == day && q.period == period &&
            schoolClass(l->classId)->shiftId == shift) ++n;
      }
      ConflictCell cell;
      cell.day = day, cell.period = period;
      if (n > r->capacity)
        out.push_back({"room", "A sala " + r->name + " tem " + std::to_string(n) + " turmas ao mesmo tempo (lotação " + std::to_string(r->capacity) + ").", {cell}});
    }
    Whole activeCount = 0;
    for (const Day& x : d.days) activeCount += x.active;
    // Blocks on inactive days are counted too, so the limit is needed even when no day is active.
    // One day then avoids a division by zero.
    if (activeCount == 0) activeCount = 1;
    for (const auto& [id, day] : lessonDays) {
      const Lesson* l = lesson(id);
      Whole n = 0;
      for (const Placement& q : counted) n += q.lessonId == id && q.day == day;
      const Subject* s = subject(l->subjectId);
      const Whole m = s && s->maxPerDay ? *s->maxPerDay : d.rules.maxPerDayDefault;
      const Whole hours = lessonHours(d, *l);
      // The daily limit is never below the hours divided over the active days, rounded up. With 11
      // hours and 5 days, (11 + 4) / 5 gives 3 and lifts a maximum of 2; with 4 hours it gives 1
      // and the 2 stands.
      const Whole limit = std::max(m, (hours + activeCount - 1) / activeCount);
      ConflictCell cell;
      cell.classId = l->classId, cell.day = day, cell.period = -1;
      if (n > limit) out.push_back({"daymax", label(*l) + ": " + std::to_string(n) + " tempos no mesmo dia (máximo " + std::to_string(limit) + ").", {cell}});
    }
    for (const auto& [id, day] : teacherDays) {
      const Teacher* t = nullptr;
      for (const Teacher& x : d.teachers) if (x.id == id) { t = &x; break; }
      Whole n = 0;
      for (const Placement& q : counted) {
        const Teacher* qt = teacher(*lesson(q.lessonId));
        n += qt && qt->id == id && q.day == day;
      }
      // The total spans both shifts, since the key holds only teacher and day. The teacher is
      // never null here, as the ids were taken from teachers already found.
      const Whole limit = t->maxPerDay.value_or(d.rules.teacherMaxPerDay);
      if (n > limit) out.push_back({"teacherday", t->name + ": " + std::to_string(n) + " tempos em " + dayName(day) + " (máximo " + std::to_string(limit) + ").", {}});
    }
    // Follows the document's lesson order, not the order of placement, and reports the hours
    // before the room. The values of roomPeriodsNeeded are not recomputed here; the excess test
    // above pins them.
    for (const Lesson& l : d.lessons) {
      Whole n = 0, r = 0;
      for (const Placement& q : counted) {
        if (q.lessonId != l.id) continue;
        ++n;
        r += inRoom(q);
      }
      const Whole hours = lessonHours(d, l);
      if (n > hours) out.push_back({"excess", label(l) + ": " + std::to_string(n) + " tempos no horário, mas só tem " + std::to_string(hours) + ".", {}});
      const Whole needed = roomPeriodsNeeded(d, l);
      if (r > needed) out.push_back({"room_excess", label(l) + ": " + std::to_string(r) + " tempos na sala especial, mas a disciplina só precisa de " + std::to_string(needed) + ".", {}});
    }
    return out;
  }
};

// Varies the test school so that each rule is sometimes broken and sometimes kept. An added or
// removed draw shifts the ones after it, so the same seed then gives other schools and placements.
SchoolDocument randomSchool(std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  SchoolDocument d = testSchool();
  for (Day& day : d.days) day.active = pick(5) != 0;
  d.rooms[0].capacity = 1 + pick(2);
  d.rules.maxPerDayDefault = 1 + pick(3);
  d.rules.teacherMaxPerDay = 2 + pick(6);
  d.rules.maxGapConsecutive = pick(2) ? 10 : 30;
  // May set 0, which counts as a set maximum, so the limit then comes from the hours spread over
  // the active days alone.
  d.subjects[pick(3)].maxPerDay = pick(4);
  if (pick(3) == 0) d.subjects[1].roomHours = pick(4);
  if (pick(4) == 0) d.subjects[2].roomId = "lab";
  // Now and then a class points to a missing shift, which turns its blocks into unknown conflicts.
  if (pick(6) == 0) d.classes[1].shiftId = "gone";
  for (Lesson& l : d.lessons) {
    // 0 to 2 assign that teacher, 3 removes the teacher, and 4 keeps the one from the test school.
    const int who = pick(5);
    if (who < 3) l.teacherId = d.teachers[who].id;
    else if (who == 3) l.teacherId.reset();
    if (pick(4) == 0) l.hoursOverride = pick(6);
  }
  for (Teacher& t : d.teachers) {
    t.unavailable.clear();
    for (int k = pick(5); k > 0; --k) {
      t.unavailable.push_back(std::to_string(pick(6)) + "|" + (pick(2) ? "m" : "t") + "|" + std::to_string(pick(6)));
    }
    if (pick(3) == 0) t.maxPerDay = 1 + pick(5);
  }
  return d;
}

std::vector<Placement> randomPlacements(const SchoolDocument& d, std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::vector<Placement> out;
  for (int k = pick(30); k > 0; --k) {
    // Mixes in deleted lessons, day 6 and period -1, all out of range, so the early exits are
    // exercised along with the ordinary rules.
    Placement p = block(pick(15) == 0 ? "gone" : d.lessons[pick(static_cast<int>(d.lessons.size()))].id,
                        pick(12) == 0 ? 6 : pick(6), pick(14) == 0 ? -1 : pick(6), 1 + pick(2));
    // Covers the three states of the flag: absent, inside and outside.
    const int flag = pick(3);
    if (flag == 1) p.inRoom = true;
    if (flag == 2) p.inRoom = false;
    // Crowd the first periods so that clashes are common.
    if (pick(2)) p.day = pick(2), p.period = pick(2);
    out.push_back(p);
  }
  return out;
}

TEST(VerifyPlacements, AgreesWithAnIndependentNaiveCheckerOnRandomTimetables) {
  std::mt19937 rng(20240611);
  int withConflicts = 0;
  for (int round = 0; round < 3000; ++round) {
    const SchoolDocument d = randomSchool(rng);
    const std::vector<Placement> placements = randomPlacements(d, rng);
    const auto fast = verify(d, placements);
    const auto naive = describeAll(Naive{d}.run(placements));
    // Compares whole lists, order included, and stops at the first difference. The round number
    // and the fixed seed lead back to the failing timetable.
    ASSERT_EQ(fast, naive) << "round " << round;
    withConflicts += !fast.empty();
  }
  // Two empty lists would also agree, so this makes sure that more than 2000 of the 3000 rounds
  // really produced conflicts.
  EXPECT_GT(withConflicts, 2000);
}

// The solver's check runs the same rules on the problem: same codes and messages for the
// same blocks, with days as active-day numbers.
TEST(VerifyAgainstProblem, MatchesTheDocumentVerification) {
  std::mt19937 rng(7);
  for (int round = 0; round < 1500; ++round) {
    SchoolDocument d = randomSchool(rng);
    // The random school may have no active day, a class without a valid shift or lessons without a
    // teacher. These lines undo those cases, which this comparison leaves out.
    d.days[0].active = true;
    d.classes[1].shiftId = "m";
    for (Lesson& l : d.lessons) if (!l.teacherId) l.teacherId = "eva";
    const std::vector<int> active = activeDays(d);
    std::vector<Placement> placements;
    std::vector<ResultPlacement> results;
    for (const Placement& p : randomPlacements(d, rng)) {
      // Blocks of deleted lessons and of lessons with zero hours are left out on both sides.
      const bool known = std::any_of(d.lessons.begin(), d.lessons.end(), [&](const Lesson& l) {
        return l.id == p.lessonId && lessonHours(d, l) > 0;
      });
      // The drawn day is read as an active-day number, so numbers beyond the last active day are
      // dropped before they index the list.
      if (!known || p.day >= static_cast<Whole>(active.size())) continue;
      Placement stored = p;
      // With active days 0, 2 and 3, number 1 becomes weekday 2 in the document, while the result
      // keeps 1.
      stored.day = active[p.day];
      // An absent flag would mean inside the room to the document check. Writing it out gives both
      // checks the same value.
      stored.inRoom = p.inRoom.value_or(false);
      placements.push_back(stored);
      results.push_back({p.lessonId, p.day, p.period, p.length, false, *stored.inRoom});
    }
    const std::vector<Conflict> fromDoc = verifyPlacements(d, placements);
    const nlohmann::json problem = nlohmann::json::parse(problemText(buildSolverProblem(d)));
    const std::vector<Conflict> fromProblem = verifyAgainstProblem(problem, results);
    // Must hold before the loop, which uses one index for both lists. Cells are not compared, as
    // their days are numbered differently.
    ASSERT_EQ(fromDoc.size(), fromProblem.size()) << "round " << round;
    for (std::size_t i = 0; i < fromDoc.size(); ++i) {
      EXPECT_EQ(fromDoc[i].code, fromProblem[i].code);
      EXPECT_EQ(fromDoc[i].message, fromProblem[i].message);
    }
  }
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(VerifyAgainstProblem, MalformedProblemsGiveConflictsNotCrashes) {
  const std::vector<ResultPlacement> blocks = {{"L1", 0, 0, 1, false, false}};
  // Covers a null, an array, lessons of the wrong type and a lesson that has little more than its
  // id. In the last case the id matches the block, which must still come out as unknown.
  for (const char* text : {"null", "[]", R"({"lessons":"x"})", R"({"lessons":[{"id":"L1","class":"k"}]})"}) {
    const std::vector<Conflict> conflicts = verifyAgainstProblem(nlohmann::json::parse(text), blocks);
    ASSERT_EQ(conflicts.size(), 1u) << text;
    EXPECT_EQ(conflicts[0].code, "unknown") << text;
  }
  // Cells of the problem-level check carry day numbers, not document days.
  SchoolDocument d = testing::testSchool();
  // With Monday inactive, active-day number 0 is Tuesday: the message names Tuesday while the cell
  // keeps day 0.
  d.days[0].active = false;
  const nlohmann::json problem = nlohmann::json::parse(problemText(buildSolverProblem(d)));
  const std::vector<Conflict> clash =
      verifyAgainstProblem(problem, {{"8A-mat", 0, 0, 1, false, false}, {"8A-fis", 0, 0, 1, false, false}});
  ASSERT_EQ(clash.size(), 1u);
  EXPECT_EQ(clash[0].message, "A turma 8A tem duas aulas no mesmo tempo (Terça-feira, 1.º tempo).");
  EXPECT_EQ(clash[0].cells.at(0).day, 0);
}

}  // namespace
}  // namespace quorvel
