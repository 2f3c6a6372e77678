/*
 * Checks the manual placement operations, first on a three-block timetable with expectations
 * written by hand, then on sixty random timetables. Two comparisons carry the weight: each cell of
 * a target map must give the answer of the single operation, and refusals that come from the
 * verification must match acceptIfNoNewConflicts, which verifies both lists in full. The expected
 * texts are the Portuguese reasons themselves, so rewording a reason means changing it here as
 * well.
 */
#include "core/timetable/manual_ops.h"

#include <algorithm>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "core/timetable/test_school.h"

namespace quorvel {
namespace {

using testing::block;
using testing::testSchool;

Placement locked(Placement p) {
  p.locked = true;
  return p;
}

// Comparing keys covers lesson, day, period and the order of the list, but not length, lock or
// inRoom; a test that cares about those looks at the field itself.
std::vector<std::string> keys(const std::vector<Placement>& placements) {
  std::vector<std::string> out;
  for (const Placement& p : placements) out.push_back(placementKey(p));
  return out;
}

// GoogleTest builds a new fixture object for each test, so a test may edit doc and list freely
// without affecting the others.
class ManualOps : public ::testing::Test {
 protected:
  SchoolDocument doc = testSchool();
  // 8A: mat Monday 1st, fis Tuesday 3rd, por double Wednesday 1st-2nd.
  std::vector<Placement> list = {block("8A-mat", 0, 0), block("8A-fis", 1, 2), block("8A-por", 2, 0, 2)};
};

// The target holds one unlocked block of the same length and start, so planMove names it as
// partner and apply gives it the moved block's old place. Both change in place, which is why
// 8A-fis is still second in the expected keys.
TEST_F(ManualOps, MoveOntoASingleBlockOfTheSameLengthSwapsThem) {
  const std::vector<Placement> input = list;
  const EditResult r = movePlacement(doc, list, "8A-mat|0|0", 1, 2);
  ASSERT_TRUE(r.ok) << r.reason.value_or("");
  EXPECT_EQ(keys(r.placements), (std::vector<std::string>{"8A-mat|1|2", "8A-fis|0|0", "8A-por|2|0"}));
  EXPECT_FALSE(r.reason);
  EXPECT_EQ(keys(list), keys(input));  // the input is never changed
}

TEST_F(ManualOps, SwapRefusedWhenThePartnerWouldBreakARule) {
  // The swap would send the partner to Monday 1st, so the new conflict comes from the block that
  // was not dragged. The refusal must hand back the original list, with neither half of the swap
  // applied.
  doc.teachers[1].unavailable = {"0|m|0"};  // rui (8A-fis) cannot come on Monday, 1st period
  const EditResult r = movePlacement(doc, list, "8A-mat|0|0", 1, 2);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "Rui Mate tem aula num tempo em que está indisponível.");
  EXPECT_EQ(keys(r.placements), keys(list));
}

TEST_F(ManualOps, MoveRefusalsInTheirOrder) {
  list.push_back(locked(block("8A-mat", 3, 0)));
  list.push_back(locked(block("8A-fis", 4, 0)));
  struct Case {
    const char* key;
    Whole day, period;
    const char* reason;
  };
  // Reasons are tried in a fixed order: unknown key, locked block, fit in the shift, school day,
  // then the target. A block fits when period + length is at most the shift's period count, so the
  // single at 6 and the double at 5 both fail with an end of 7, and -1 fails on its own check.
  const std::vector<Case> cases = {
      {"8A-mat|9|9", 0, 1, "Aula não encontrada."},
      {"8A-mat|3|0", 0, 1, "A aula está trancada. Destranque-a primeiro."},
      {"8A-mat|0|0", 0, 6, "O bloco não cabe nesse tempo."},
      {"8A-mat|0|0", 0, -1, "O bloco não cabe nesse tempo."},
      {"8A-por|2|0", 0, 5, "O bloco não cabe nesse tempo."},
      {"8A-mat|0|0", 5, 0, "Esse dia não é lectivo."},
      {"8A-mat|0|0", 4, 0, "O destino tem uma aula trancada."},
      {"8A-mat|0|0", 2, 0, "O destino já está ocupado por outra aula desta turma."},  // first half of a double
      {"8A-mat|0|0", 2, 1, "O destino já está ocupado por outra aula desta turma."},  // second half
      {"8A-por|2|0", 1, 2, "O destino já está ocupado por outra aula desta turma."},  // double onto a single
      {"8A-por|2|0", 0, 1, "O destino já está ocupado por outra aula desta turma."},  // half over a single
  };
  // Gives the last case its overlap: the double at periods 1 and 2 meets this single at 2, while
  // 8A-mat at period 0 ends just before it.
  list.push_back(block("8A-fis", 0, 2));
  for (const Case& c : cases) {
    const EditResult r = movePlacement(doc, list, c.key, c.day, c.period);
    EXPECT_FALSE(r.ok) << c.key << " -> " << c.day << "|" << c.period;
    EXPECT_EQ(r.reason.value_or(""), c.reason) << c.key << " -> " << c.day << "|" << c.period;
    EXPECT_EQ(keys(r.placements), keys(list));
  }
}

TEST_F(ManualOps, DoubleMovesOverItsOwnFormerPositionAndTwoBlocksAreNoSwap) {
  // The moved block is left out of the overlap search, so a double can slide by one period onto
  // its own second half.
  EditResult down = movePlacement(doc, list, "8A-por|2|0", 2, 1);
  ASSERT_TRUE(down.ok) << down.reason.value_or("");
  EXPECT_EQ(keys(down.placements)[2], "8A-por|2|1");

  // Two singles fill the double's target exactly, but a swap needs a single overlapping block of
  // equal length, so this counts as taken.
  list = {block("8A-mat", 0, 0), block("8A-fis", 0, 1), block("8A-por", 2, 0, 2)};
  const EditResult onto = movePlacement(doc, list, "8A-por|2|0", 0, 0);
  EXPECT_EQ(onto.reason, "O destino já está ocupado por outra aula desta turma.");
}

TEST_F(ManualOps, MoveToItsOwnPlaceIsAcceptedUnchanged) {
  // An unlocked block dropped on its own cell is accepted before any conflict check, with the list
  // returned as it was.
  const EditResult r = movePlacement(doc, list, "8A-fis|1|2", 1, 2);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(keys(r.placements), keys(list));
}

TEST_F(ManualOps, TeacherClashWithAnotherClassIsRefused) {
  // The overlap search looks only at blocks of the moved block's class, so the cell seems free to
  // planMove and the refusal comes from the verification. Periods count from 0, hence 4 reads as
  // the 5.º tempo.
  list.push_back(block("8B-mat", 4, 4));
  const EditResult r = movePlacement(doc, list, "8A-mat|0|0", 4, 4);
  EXPECT_EQ(r.reason, "Ana Lopes está em duas turmas ao mesmo tempo (Sexta-feira, Manhã, 5.º tempo).");
}

TEST_F(ManualOps, ExistingConflictsDoNotBlockUnrelatedMoves) {
  // ana already teaches 8A and 8B at Monday 1st: a clash that exists before the edit.
  list.push_back(block("8B-mat", 0, 0));
  // The old clash appears once in the baseline and once in the candidate list, so its count
  // absorbs it and nothing new is left to report.
  const EditResult unrelated = movePlacement(doc, list, "8A-fis|1|2", 3, 3);
  EXPECT_TRUE(unrelated.ok) << unrelated.reason.value_or("");
  // Another clash of the same teacher at another period is new, with another text.
  list.push_back(block("8C-mat", 1, 1));
  list.push_back(block("8B-mat", 1, 3));
  // Puts the third class in shift m, the one the expected message calls Manhã, so that the target
  // period means the same time for both classes.
  doc.classes[2].shiftId = "m";
  const EditResult again = movePlacement(doc, list, "8B-mat|1|3", 1, 1);
  EXPECT_EQ(again.reason, "Ana Lopes está em duas turmas ao mesmo tempo (Terça-feira, Manhã, 2.º tempo).");
  // A move that removes the clash is welcome.
  EXPECT_TRUE(movePlacement(doc, list, "8B-mat|0|0", 4, 0).ok);
}

TEST_F(ManualOps, NewConflictsCountsPairsOfCodeAndMessage) {
  const Conflict a{"class", "x", {}};
  const Conflict b{"teacher", "x", {}};
  // Equal messages under different codes must count apart, because the key joins both. One a and
  // one b are used up by the first list, leaving one of each, in the order of the second list.
  const std::vector<Conflict> added = newConflicts({a, b}, {a, a, b, b});
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0].code, "class");
  EXPECT_EQ(added[1].code, "teacher");
  // A conflict that has gone only leaves an unused count, which is not reported.
  EXPECT_TRUE(newConflicts({a, a}, {a}).empty());
}

TEST_F(ManualOps, RemoveAndLock) {
  list[1].locked = true;
  EXPECT_EQ(removePlacement(list, "8A-fis|1|2").reason, "A aula está trancada. Destranque-a primeiro.");
  EXPECT_EQ(removePlacement(list, "nothing|0|0").reason, "Aula não encontrada.");
  // The toggle works on a copy, so list[1] stays locked while its counterpart in the result does
  // not.
  const std::vector<Placement> unlocked = togglePlacementLock(list, "8A-fis|1|2");
  EXPECT_TRUE(list[1].locked);
  EXPECT_FALSE(unlocked[1].locked);
  const EditResult removed = removePlacement(unlocked, "8A-fis|1|2");
  ASSERT_TRUE(removed.ok);
  EXPECT_EQ(keys(removed.placements), (std::vector<std::string>{"8A-mat|0|0", "8A-por|2|0"}));
  // Toggling has no refusal to return: a key that matches nothing gives back an equal list. The
  // day and period here fit 8A-mat, but the lesson part does not.
  EXPECT_EQ(togglePlacementLock(list, "nothing|0|0")[1].locked, true);
}

TEST_F(ManualOps, PlaceMissingBlockRefusalsAndAppend) {
  list.push_back(block("8A-por", 3, 0, 2));  // 8A-por misses nothing now
  list.push_back(block("8A-mat", 4, 0, 2));  // 8A-mat misses 1
  EXPECT_EQ(placeMissingBlock(doc, list, "8A-por", 1, 0, 3).reason, "Esta aula já está toda no horário.");
  // One period is missing and two are asked for, so the check of missing against length refuses it
  // with the same text as a lesson that misses nothing.
  EXPECT_EQ(placeMissingBlock(doc, list, "8A-mat", 2, 0, 3).reason, "Esta aula já está toda no horário.");
  EXPECT_EQ(placeMissingBlock(doc, list, "8A-mat", 1, 0, 6).reason, "O bloco não cabe nesse tempo.");
  EXPECT_EQ(placeMissingBlock(doc, list, "8A-mat", 1, 5, 0).reason, "Esse dia não é lectivo.");
  // Placing has no swap and no look at the target cell, so an occupied cell is refused by the
  // verification, with its own message instead of the one a move gives.
  EXPECT_EQ(placeMissingBlock(doc, list, "8A-mat", 1, 0, 0).reason,
            "A turma 8A tem duas aulas no mesmo tempo (Segunda-feira, 1.º tempo).");
  const EditResult r = placeMissingBlock(doc, list, "8A-mat", 1, 1, 4);
  ASSERT_TRUE(r.ok) << r.reason.value_or("");
  ASSERT_EQ(r.placements.size(), list.size() + 1);
  const Placement& added = r.placements.back();
  EXPECT_EQ(placementKey(added), "8A-mat|1|4");
  EXPECT_FALSE(added.locked);
  EXPECT_EQ(added.inRoom, false);
}

TEST_F(ManualOps, PlacedBlocksGoIntoTheRoomOnlyWhileItStillNeedsThem) {
  // With one room period needed and none used, 1 - 0 >= 1 puts the first block in the room. The
  // second call receives the list with that block, so 1 - 1 >= 1 fails and its block stays out.
  doc.subjects[1].roomHours = 1;
  list.erase(list.begin() + 1);  // no 8A-fis block at all
  const EditResult first = placeMissingBlock(doc, list, "8A-fis", 1, 0, 3);
  ASSERT_TRUE(first.ok) << first.reason.value_or("");
  EXPECT_EQ(first.placements.back().inRoom, true);
  const EditResult second = placeMissingBlock(doc, first.placements, "8A-fis", 1, 1, 3);
  ASSERT_TRUE(second.ok) << second.reason.value_or("");
  EXPECT_EQ(second.placements.back().inRoom, false);
}

TEST_F(ManualOps, TargetMapMatchesTheOperationsCellByCell) {
  doc.teachers[0].unavailable = {"3|m|4"};
  list.push_back(block("8B-mat", 4, 1));
  list.push_back(locked(block("8A-por", 0, 4, 2)));
  const std::vector<int> days = {0, 1, 2, 3, 4};
  const TargetMap map = candidateTargets(doc, list, {"8A-mat|0|0", "8A-mat", 1}, days, 6);
  // Five days of six periods make 30 cells, ordered by day and then by period.
  ASSERT_EQ(map.size(), 30u);
  EXPECT_EQ(map.front().first, "0|0");
  EXPECT_EQ(map.back().first, "4|5");
  for (const auto& [cell, state] : map) {
    // Splits the cell by position, which relies on a one-digit day: 3|4 gives day 3 and period 4.
    const Whole day = std::stoll(cell.substr(0, 1));
    const Whole period = std::stoll(cell.substr(2));
    const EditResult direct = movePlacement(doc, list, "8A-mat|0|0", day, period);
    EXPECT_EQ(state.ok, direct.ok) << cell;
    EXPECT_EQ(state.reason, direct.reason) << cell;
  }
  // A cell absent from the map yields a default state, not ok and without a reason, so a mistyped
  // cell fails the expectations below.
  auto at = [&](const std::string& cell) {
    for (const auto& [key, state] : map) if (key == cell) return state;
    return TargetState{};
  };
  EXPECT_TRUE(at("0|0").ok);
  EXPECT_EQ(at("3|4").reason, "Ana Lopes tem aula num tempo em que está indisponível.");
  // The block at 0|4 is locked but two periods long, and the lock is looked at only when length
  // and start match, so the answer is taken and not locked.
  EXPECT_EQ(at("0|4").reason, "O destino já está ocupado por outra aula desta turma.");

  // Without a key the item is a missing block, so the map follows placeMissingBlock: each cell
  // appends one block to the scratch list and takes it off again.
  const TargetMap place = candidateTargets(doc, list, {std::nullopt, "8A-fis", 1}, days, 6);
  for (const auto& [cell, state] : place) {
    const EditResult direct = placeMissingBlock(doc, list, "8A-fis", 1, std::stoll(cell.substr(0, 1)),
                                                std::stoll(cell.substr(2)));
    EXPECT_EQ(state.ok, direct.ok) << cell;
    EXPECT_EQ(state.reason, direct.reason) << cell;
  }
}

TEST_F(ManualOps, LockedSelectionRefusesEveryCellAndSaturdayIsNotASchoolDay) {
  // The lock is tested before the block's own position, so even cell 0|0 answers locked instead of
  // unchanged.
  list[0].locked = true;
  for (const auto& [cell, state] : candidateTargets(doc, list, {"8A-mat|0|0", "8A-mat", 1}, {0, 1, 2, 3, 4}, 6)) {
    EXPECT_EQ(state.reason, "A aula está trancada. Destranque-a primeiro.") << cell;
  }
  EXPECT_EQ(movePlacement(doc, list, "8A-fis|1|2", 5, 0).reason, "Esse dia não é lectivo.");
  EXPECT_EQ(shiftPeriodCount(doc, "8C-mat"), 6);
  EXPECT_FALSE(shiftPeriodCount(doc, "gone"));
  // The lesson and its class are still found; it is the last of the three look-ups, the shift,
  // that now fails.
  doc.classes[0].shiftId = "nowhere";
  EXPECT_FALSE(shiftPeriodCount(doc, "8A-mat"));
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// The operations reach their verdict through a shared model, a reused workspace and a cache of
// messages by token; acceptIfNoNewConflicts goes the plain way (two verifications, a multiset
// difference). On random timetables full of conflicts both must agree on every cell.
TEST(ManualOpsProperty, TargetMapsAgreeWithThePlainAcceptanceRule) {
  // The fixed seed repeats the same timetables on each run of a build, so the round and cell
  // printed by a failure lead back to its case.
  std::mt19937 rng(99);
  // Gives 0 to n - 1; n must be positive, since a remainder by zero is undefined.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::vector<int> days = {0, 1, 2, 3, 4};
  int refusedByConflict = 0;
  for (int round = 0; round < 60; ++round) {
    SchoolDocument doc = testing::testSchool();
    doc.classes[2].shiftId = "m";  // everyone in the morning: more clashes
    doc.rules.maxPerDayDefault = 1 + pick(2);
    doc.teachers[pick(3)].unavailable = {"0|m|" + std::to_string(pick(6)), "2|m|" + std::to_string(pick(6))};
    if (pick(2)) doc.subjects[1].roomHours = pick(3);
    std::vector<Placement> list;
    // Makes 12 to 25 blocks, about one in eight locked, with no care for overlaps or for doubles
    // that start at period 5 and run past the end. Such conflicts belong to the baseline, which is
    // what the counting has to cope with.
    for (int k = 12 + pick(14); k > 0; --k) {
      Placement p = testing::block(doc.lessons[pick(9)].id, pick(5), pick(6), 1 + pick(2));
      if (pick(8) == 0) p.locked = true;
      list.push_back(p);
    }
    // Refers into list, so list must not grow or be reordered from here on; the candidate lists
    // below are copies.
    const Placement& chosen = list[pick(static_cast<int>(list.size()))];
    const TargetMap map = candidateTargets(doc, list, {placementKey(chosen), chosen.lessonId, chosen.length}, days, 6);
    for (const auto& [cell, state] : map) {
      const Whole day = std::stoll(cell.substr(0, 1));
      const Whole period = std::stoll(cell.substr(2));
      const EditResult direct = movePlacement(doc, list, placementKey(chosen), day, period);
      ASSERT_EQ(state.ok, direct.ok) << round << " " << cell;
      ASSERT_EQ(state.reason, direct.reason) << round << " " << cell;
      const std::set<std::string> fixedReasons = {
          "Aula não encontrada.", "A aula está trancada. Destranque-a primeiro.", "O bloco não cabe nesse tempo.",
          "Esse dia não é lectivo.", "O destino tem uma aula trancada.",
          "O destino já está ocupado por outra aula desta turma."};
      // Only refusals worded by the verification go on. The fixed reasons are decided before any
      // conflict is counted, so the plain rule could not produce them.
      if (direct.ok || fixedReasons.count(*direct.reason)) continue;
      // Refused by a conflict: rebuild the moved (or swapped) list by hand and ask the plain
      // rule for its verdict.
      // The operations act on the first block with the key (a random list may repeat one).
      const std::size_t at = static_cast<std::size_t>(
          std::find_if(list.begin(), list.end(), [&](const Placement& p) { return placementKey(p) == placementKey(chosen); }) -
          list.begin());
      // The search result is used unchecked, which holds because each block took its lesson from
      // doc.lessons.
      auto classOf = [&](const Placement& p) {
        return std::find_if(doc.lessons.begin(), doc.lessons.end(), [&](const Lesson& l) { return l.id == p.lessonId; })
            ->classId;
      };
      std::vector<std::size_t> others;
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (i == at || classOf(list[i]) != classOf(list[at]) || list[i].day != day) continue;
        // Blocks overlap as half-open ranges: a double at 2 covers 2 and 3, so it meets a single
        // at 3 but not one at 4.
        if (list[i].period < period + list[at].length && period < list[i].period + list[i].length) others.push_back(i);
      }
      std::vector<Placement> after = list;
      // Any other occupied target was already refused with a fixed reason, so others holds either
      // nothing or the one swap partner.
      if (others.size() == 1) {  // the swap partner takes the moved block's place
        // Reads the old place from list, which stays untouched, so the order of the two updates
        // does not matter.
        after[others[0]].day = list[at].day, after[others[0]].period = list[at].period;
      }
      after[at].day = day, after[at].period = period;
      const EditResult plain = acceptIfNoNewConflicts(doc, list, after);
      ASSERT_FALSE(plain.ok) << round << " " << cell;
      // The texts must agree too: firstNew stops at the first conflict the baseline cannot account
      // for, and the plain rule reports the front of its difference, so both should name the same
      // one.
      EXPECT_EQ(plain.reason, direct.reason) << round << " " << cell;
      ++refusedByConflict;
    }
    const std::vector<MissingBlock> missing = missingBlocks(doc, list);
    // Nothing is left to place, and pick must not be called with 0.
    if (missing.empty()) continue;
    const MissingBlock& m = missing[pick(static_cast<int>(missing.size()))];
    for (const auto& [cell, state] : candidateTargets(doc, list, {std::nullopt, m.lessonId, m.blockLength}, days, 6)) {
      const Whole day = std::stoll(cell.substr(0, 1));
      const Whole period = std::stoll(cell.substr(2));
      const EditResult direct = placeMissingBlock(doc, list, m.lessonId, m.blockLength, day, period);
      ASSERT_EQ(state.ok, direct.ok) << round << " " << cell;
      ASSERT_EQ(state.reason, direct.reason) << round << " " << cell;
      // placeMissingBlock has no swap: its verdict is the plain rule's on the appended list.
      if (!direct.ok && direct.reason->find(" tempo") == std::string::npos && direct.reason->find("turma") == std::string::npos) {
        // Skips refusals with neither word, among them the one for a fully placed lesson and the
        // one for a day without school. The reason for a block that does not fit contains the
        // first word, so it gets through and is set aside further down.
        continue;
      }
      std::vector<Placement> after = list;
      Placement added = testing::block(m.lessonId, day, period, m.blockLength);
      const Whole needed = roomPeriodsNeeded(doc, *std::find_if(doc.lessons.begin(), doc.lessons.end(),
                                                                 [&](const Lesson& l) { return l.id == m.lessonId; }));
      Whole used = 0;
      for (const Placement& p : list) used += p.lessonId == m.lessonId && countsInRoom(doc, p) ? p.length : 0;
      // Follows the rule of planPlace, so that both lists carry the same flag. With 2 periods
      // needed and 1 used, a single goes in the room (1 >= 1) and a double does not (1 >= 2
      // fails).
      added.inRoom = needed - used >= m.blockLength;
      after.push_back(added);
      const EditResult plain = acceptIfNoNewConflicts(doc, list, after);
      if (direct.ok) {
        EXPECT_TRUE(plain.ok) << round << " " << cell;
        EXPECT_EQ(direct.placements.back().inRoom, added.inRoom);
      } else if (direct.reason != "O bloco não cabe nesse tempo.") {
        EXPECT_EQ(plain.reason, direct.reason) << round << " " << cell;
      }
    }
  }
  // Keeps the property from passing on too little: if random moves were rarely refused by a
  // conflict, the comparison with the plain rule would hardly run.
  EXPECT_GT(refusedByConflict, 50);
}

}  // namespace
}  // namespace quorvel
