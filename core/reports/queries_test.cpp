/*
 * Checks room listing, room and subject occupancy, and the ranking of substitute teachers against
 * small hand-made timetables. The tests start from a fresh testSchool() document, change a few
 * records, and compare the ids that come back, order included. The second test fixes what the
 * single occupancy queries answer; the last one then uses those same queries as the reference for
 * OccupancyIndex, so a change of meaning has to be made in both places.
 */
#include "core/reports/queries.h"

#include <gtest/gtest.h>

#include "core/timetable/test_school.h"

namespace quorvel {
namespace {

using testing::block;
using testing::testSchool;

// Keeps the order of the occupants, so the comparisons below also pin the order of the result.
std::vector<std::string> classesOf(const std::vector<RoomOccupant>& occupants) {
  std::vector<std::string> out;
  for (const RoomOccupant& o : occupants) out.push_back(o.classId);
  return out;
}

TEST(RoomList, SpecialRoomsThenSharedClassRoomsInNumericOrder) {
  SchoolDocument d = testSchool();
  d.classes[0].room = "Sala 10";
  // The blanks around the name must be trimmed before comparing, or this class and the next would
  // give two entries for one room.
  d.classes[1].room = "  Sala 2 ";
  d.classes[2].room = "Sala 2";
  SchoolClass extra = d.classes[2];
  // A room of blanks only yields no entry: the lab, Sala 2 and Sala 10 make the 3 expected.
  extra.id = "9A", extra.room = "  ";
  d.classes.push_back(extra);
  const std::vector<RoomEntry> rooms = roomList(d);
  ASSERT_EQ(rooms.size(), 3u);
  EXPECT_EQ(rooms[0].kind, "special");
  EXPECT_EQ(rooms[0].id, "lab");
  EXPECT_EQ(rooms[1].id, "sala:Sala 2");
  EXPECT_EQ(rooms[1].kind, "class");
  // Two classes share Sala 2, yet the capacity stays 1; it does not grow with the number of
  // classes.
  EXPECT_EQ(rooms[1].capacity, 1);
  // A plain text comparison would put "Sala 10" before "Sala 2", since '1' sorts before '2'.
  EXPECT_EQ(rooms[2].name, "Sala 10");
}

TEST(RoomOccupants, SpecialRoomBlocksLeaveTheClassRoomFree) {
  SchoolDocument d = testSchool();
  d.rooms[0].capacity = 2;
  d.classes[1].room = " Sala 8A ";  // 8B shares 8A's room
  // With inRoom false, 8B has its lesson outside the lab and so sits in its class room, which is
  // the one 8A has just left.
  Placement outside = block("8B-fis", 0, 1);
  outside.inRoom = false;
  const std::vector<Placement> list = {block("8A-fis", 0, 1), outside, block("8C-fis", 0, 1),
                                       block("8A-mat", 0, 0), block("gone", 0, 1)};
  const Slot slot{0, "m", 1};
  const RoomEntry lab{"special", "lab", "Laboratório", 2};
  const RoomEntry room8A{"class", "sala:Sala 8A", "Sala 8A", 1};
  EXPECT_EQ(classesOf(roomOccupants(d, list, lab, slot)), (std::vector<std::string>{"8A"}));
  EXPECT_EQ(classesOf(roomOccupants(d, list, room8A, slot)), (std::vector<std::string>{"8B"}));
  EXPECT_EQ(classesOf(roomOccupants(d, list, room8A, {0, "m", 0})), (std::vector<std::string>{"8A"}));
  // 8C's block has the same day and period numbers as 8A's; only the shift of the class tells them
  // apart.
  EXPECT_EQ(classesOf(roomOccupants(d, list, lab, {0, "t", 1})), (std::vector<std::string>{"8C"}));
  // The subject query ignores where the lesson is held, so 8B counts here although it is not in
  // the lab.
  EXPECT_EQ(classesOf(subjectOccupants(d, list, "fis", slot)), (std::vector<std::string>{"8A", "8B"}));
  EXPECT_TRUE(subjectOccupants(d, list, "fis", {1, "m", 1}).empty());
}

TEST(FreeTeachers, RankedByNeighbourShiftAndLoadWithFullDaysLast) {
  SchoolDocument d = testSchool();
  Teacher extra = d.teachers[0];
  extra.id = "zoe", extra.name = "Zoe";
  d.teachers.push_back(extra);
  Teacher tired = extra;
  tired.id = "tia", tired.name = "Tia", tired.maxPerDay = 1;
  d.teachers.push_back(tired);
  Teacher away = extra;
  // The key reads day|shift|period and equals the slot asked for below, which keeps ivo out of
  // both results.
  away.id = "ivo", away.unavailable = {"0|m|0"};
  d.teachers.push_back(away);
  d.lessons[6].teacherId = "tia";  // 8C-mat, afternoon
  // Slot: Monday, morning, 1st period.
  const std::vector<Placement> list = {
      block("8A-mat", 0, 0),      // ana busy
      block("8B-fis", 0, 1),      // rui next to the slot
      block("8C-por", 0, 0, 2),   // eva teaches the same period number in the afternoon
      block("8C-fis", 0, 5),      // rui: afternoon periods still count today
      block("8C-mat", 0, 3),      // tia at her limit of 1
      block("8B-por", 1, 1),      // another day: counts nowhere
  };
  const std::vector<SubstituteCandidate> free = freeTeachers(d, list, {0, "m", 0}, std::string_view("zoe"));
  std::vector<std::string> ids;
  for (const auto& c : free) ids.push_back(c.teacherId);
  EXPECT_EQ(ids, (std::vector<std::string>{"rui", "eva", "tia"}));
  // Periods of both shifts add up: 8B-fis and 8C-fis give rui 2, and eva reaches 2 with one double
  // block.
  EXPECT_EQ(free[0].lessonsToday, 2);
  EXPECT_TRUE(free[0].adjacent);
  EXPECT_TRUE(free[0].presentInShift);
  EXPECT_EQ(free[1].lessonsToday, 2);
  EXPECT_FALSE(free[1].presentInShift);
  EXPECT_FALSE(free[1].adjacent);
  EXPECT_TRUE(free[2].atDailyLimit);

  // Without an absent teacher, zoe (nothing today) comes after eva only by load.
  const auto all = freeTeachers(d, list, {0, "m", 0}, std::nullopt);
  ids.clear();
  for (const auto& c : all) ids.push_back(c.teacherId);
  // tia has 1 period against eva's 2 but still comes last: being at the daily limit outweighs the
  // load.
  EXPECT_EQ(ids, (std::vector<std::string>{"rui", "zoe", "eva", "tia"}));
}

TEST(OccupancyIndex, AnswersAsTheSingleQueriesForEverySlot) {
  SchoolDocument d = testSchool();
  d.rooms[0].capacity = 2;
  d.classes[1].room = " Sala 8A ";
  Placement outside = block("8B-fis", 0, 1);
  outside.inRoom = false;
  // The double blocks test that a lesson is found in its later periods too: 8B-por from period 4
  // also fills 5, the last one the loops visit.
  const std::vector<Placement> list = {block("8A-fis", 0, 1, 2), outside, block("8C-fis", 0, 1), block("8A-mat", 0, 0),
                                       block("gone", 0, 1), block("8B-por", 2, 4, 2), block("8C-mat", 2, 4)};
  const OccupancyIndex index(d, list);
  for (const RoomEntry& room : roomList(d)) {
    for (const char* shift : {"m", "t"}) {
      for (Whole day = 0; day < 3; ++day) {
        for (Whole period = 0; period < 6; ++period) {
          const Slot slot{day, shift, period};
          EXPECT_EQ(classesOf(index.roomOccupants(room, slot)), classesOf(roomOccupants(d, list, room, slot)))
              << room.name << " " << shift << " " << day << " " << period;
          for (const char* subject : {"mat", "fis", "por"}) {
            EXPECT_EQ(classesOf(index.subjectOccupants(subject, slot)), classesOf(subjectOccupants(d, list, subject, slot)));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
