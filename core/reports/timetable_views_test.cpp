/*
 * Checks the view functions of the timetable page by feeding short hand-made placement lists over
 * the shared test school and comparing chosen cells with literal text. Week tables are read as
 * [period][day], both from zero, while the general board holds one flat, day-major row per class.
 * Conflict marks need two steps: the placements go through verifyPlacements first, and its result
 * is handed to generalBoard with the same list. The last test uses no literal cells; it holds
 * roomWeek and freeRooms against roomOccupants slot by slot.
 */
#include "core/reports/timetable_views.h"

#include <gtest/gtest.h>

#include "core/reports/queries.h"
#include "core/timetable/test_school.h"

namespace quorvel {
namespace {

using testing::block;
using testing::testSchool;

// A clash counts within one shift: the two morning lessons share a cell of the first table, while
// 8C's lesson, with the same day and period number, stands alone in the second. The weekly total
// is 1 + 1 + 1 = 3, because the double 8A-por is not ana's.
TEST(TeacherView, CountsThePeriodsAndMarksTwoClassesAtOnce) {
  SchoolDocument doc = testSchool();
  EXPECT_EQ(teacherView(doc, {}, "ana").weekly, 0);
  EXPECT_TRUE(teacherView(doc, {}, "ana").tables.empty());

  // ana: 8A and 8B in the same morning period, 8C (afternoon) in the same period number.
  const std::vector<Placement> placements = {block("8A-mat", 0, 1), block("8B-mat", 0, 1), block("8C-mat", 0, 1),
                                             block("8A-por", 1, 0, 2)};
  const TeacherView view = teacherView(doc, placements, "ana");
  EXPECT_EQ(view.weekly, 3);
  ASSERT_EQ(view.tables.size(), 2u);
  EXPECT_EQ(view.tables[0].shiftName, "Manhã");
  EXPECT_EQ(view.tables[0].rows[1].number, "2.º");
  EXPECT_EQ(view.tables[0].rows[1].times, "07:50–08:35");
  // block() takes day then period, but cells are indexed period first, so block(…, 0, 1) is found
  // at cells[1][0].
  const TeacherCell& both = view.tables[0].cells[1][0];
  ASSERT_EQ(both.tags.size(), 2u);
  EXPECT_TRUE(both.clash);
  EXPECT_EQ(both.tags[0].top, "MAT");
  EXPECT_EQ(both.tags[1].bottom, "8B");
  const TeacherCell& afternoon = view.tables[1].cells[1][0];
  EXPECT_EQ(afternoon.tags.size(), 1u);
  EXPECT_FALSE(afternoon.clash);
}

// Starting at period 3 with length 2, the block must fill rows 3 and 4 of day 2 and stop before
// row 5. Only one table comes back, since eva has no afternoon lesson here.
TEST(TeacherView, ADoubleBlockFillsBothRows) {
  const TeacherView view = teacherView(testSchool(), {block("8A-por", 2, 3, 2)}, "eva");
  ASSERT_EQ(view.tables.size(), 1u);
  EXPECT_EQ(view.tables[0].cells[3][2].tags.size(), 1u);
  EXPECT_EQ(view.tables[0].cells[4][2].tags.size(), 1u);
  EXPECT_TRUE(view.tables[0].cells[5][2].tags.empty());
}

TEST(SpecialRoomsView, CapacityLineAndOverFullCells) {
  SchoolDocument doc = testSchool();
  // This lesson's subject uses the lab, but with inRoom false the block must not count as an
  // occupant of it.
  Placement outside = block("8C-fis", 3, 0);
  outside.inRoom = false;
  const std::vector<Placement> placements = {block("8A-fis", 0, 0), block("8B-fis", 0, 0), outside};
  std::vector<SpecialRoomView> rooms = specialRoomsView(doc, placements);
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0].capacityLine, "(lotação 1 turma)");
  ASSERT_EQ(rooms[0].tables.size(), 1u);  // the afternoon block is not held in the lab
  EXPECT_EQ(rooms[0].tables[0].cells[0][0].lines, (std::vector<std::string>{"8A", "8B"}));
  EXPECT_TRUE(rooms[0].tables[0].cells[0][0].over);

  // A cell is over-full only when its classes exceed the capacity: 2 against 1 is over, 2 against
  // 2 is not. The same change switches the capacity line from singular to plural.
  doc.rooms[0].capacity = 2;
  rooms = specialRoomsView(doc, placements);
  EXPECT_EQ(rooms[0].capacityLine, "(lotação 2 turmas)");
  EXPECT_FALSE(rooms[0].tables[0].cells[0][0].over);
  // A room without lessons keeps its entry and just has no tables; at(0) would throw if the entry
  // were dropped.
  EXPECT_TRUE(specialRoomsView(doc, {}).at(0).tables.empty());
}

TEST(SubjectView, OffersUsedSubjectsAndAreasAndListsTheirLessons) {
  SchoolDocument doc = testSchool();
  doc.subjects[0].area = "Ciências";
  doc.subjects[1].area = "Ciências";
  // The copy gets its own id but no lesson, so offeredSubjects must leave it out while its area
  // still lists it.
  Subject unused = doc.subjects[0];
  unused.id = "qui", unused.code = "QUI", unused.name = "Química", unused.area = "Ciências";
  doc.subjects.push_back(unused);
  const std::vector<SubjectChoice> subjects = offeredSubjects(doc);
  ASSERT_EQ(subjects.size(), 3u);
  EXPECT_EQ(subjects[0].label, "MAT — Matemática");
  const std::vector<AreaChoice> areas = offeredAreas(doc);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].subjectIds.size(), 3u);  // Química belongs to the area without lessons

  // Both lessons are of the same subject at the same time, so the only cause for the missing "sala
  // esp." on 8B's line is inRoom.
  Placement noLab = block("8B-fis", 0, 0);
  noLab.inRoom = false;
  const std::vector<Placement> placements = {block("8A-fis", 0, 0), noLab, block("8A-mat", 0, 0)};
  const SubjectView one = subjectView(doc, placements, {"fis"}, false);
  EXPECT_EQ(one.weekly, 2);
  ASSERT_EQ(one.tables.size(), 1u);
  EXPECT_EQ(one.tables[0].cells[0][0].lines, (std::vector<std::string>{"8A · RUI · sala esp.", "8B · RUI"}));

  // 8A-mat is last in the placement list yet first in the cell, so the lines do not simply follow
  // the order of the placements.
  const SubjectView area = subjectView(doc, placements, areas[0].subjectIds, true);
  EXPECT_EQ(area.weekly, 3);
  EXPECT_EQ(area.tables[0].cells[0][0].lines,
            (std::vector<std::string>{"8A · MAT · ANA", "8A · FIS · RUI · sala esp.", "8B · FIS · RUI"}));
}

// The widest shift sets the column count for every class, so a row has 7 × 5 = 35 cells. Index 6
// is day 0, period 6: beyond the six periods of 8A's shift, but still inside 8C's seven.
TEST(GeneralBoard, ColumnsFromTheLongestShiftAndCellsOutsideTheShift) {
  SchoolDocument doc = testSchool();
  doc.shifts[0].periods = 6;
  doc.shifts[1].periods = 7;
  const Board board = generalBoard(doc, {}, {}, std::nullopt);
  EXPECT_EQ(board.columns, 7);
  EXPECT_EQ(board.days.size(), 5u);
  ASSERT_EQ(board.rows.size(), 3u);
  EXPECT_EQ(board.rows[0].cells.size(), 35u);
  EXPECT_TRUE(board.rows[0].cells[6].outside);   // 8A, Monday, 7th column
  EXPECT_FALSE(board.rows[2].cells[6].outside);  // 8C has seven periods
}

TEST(GeneralBoard, LaterPlacementsWinAndConflictsMarkOnlyClassCells) {
  SchoolDocument doc = testSchool();
  doc.subjects[1].shortName = "Ed. Fís.";
  // Without this, ana would teach 8A and 8B in the same period and 8B's cell would be marked too.
  // Clearing the teacher leaves the double booking of 8A as the clash under test.
  doc.lessons[0].teacherId.reset();
  const std::vector<Placement> placements = {block("8A-mat", 0, 0), block("8A-fis", 0, 0), block("8B-mat", 0, 0)};
  const std::vector<Conflict> conflicts = verifyPlacements(doc, placements);
  const Board board = generalBoard(doc, placements, conflicts, std::nullopt);
  const BoardCell& a = board.rows[0].cells[0];
  // Both blocks of 8A fall on cell 0, and the later one, fis, supplies the text and the tooltip.
  // The mark goes before the shortened label and does not use up its five characters.
  EXPECT_TRUE(a.marked);
  EXPECT_EQ(a.text, "⚠ Ed Fí");
  EXPECT_EQ(a.tooltip, "Física — Rui Mate");
  // The teacher ana is twice in period 1 only if she has both; here 8A-mat has no teacher.
  const BoardCell& b = board.rows[1].cells[0];
  EXPECT_FALSE(b.marked);
  EXPECT_EQ(b.text, "MAT");
  EXPECT_EQ(b.color, "#111111");
  EXPECT_EQ(board.rows[0].cells[1].text, "");

  // The conflicts still cover the whole school; only the rows are narrowed to the classes asked
  // for.
  const Board only = generalBoard(doc, placements, conflicts, std::vector<std::string>{"8B"});
  ASSERT_EQ(only.rows.size(), 1u);
  EXPECT_EQ(only.rows[0].name, "8B");
}

TEST(GeneralBoard, ATeacherInTwoClassesMarksTheLaterOneAndDayLimitsMarkNothing) {
  const SchoolDocument doc = testSchool();
  const std::vector<Placement> twice = {block("8A-mat", 1, 2), block("8B-mat", 1, 2)};
  Board board = generalBoard(doc, twice, verifyPlacements(doc, twice), std::nullopt);
  // With six columns per day, 6 + 2 is the third period of the second day. Of the two lessons that
  // share the teacher, only the one later in the list carries the mark.
  EXPECT_FALSE(board.rows[0].cells[6 + 2].marked);
  EXPECT_TRUE(board.rows[1].cells[6 + 2].marked);
  EXPECT_EQ(board.rows[1].cells[6 + 2].tooltip, "Matemática — Ana Lopes");

  // Three single lessons of one subject on the same day occupy three different cells, so whatever
  // verifyPlacements reports about the day must not mark one of them.
  const std::vector<Placement> daily = {block("8A-mat", 0, 0), block("8A-mat", 0, 1), block("8A-mat", 0, 2)};
  board = generalBoard(doc, daily, verifyPlacements(doc, daily), std::nullopt);
  for (const BoardCell& cell : board.rows[0].cells) EXPECT_FALSE(cell.marked);
}

// The cut counts characters, not bytes: "Ed Fí" takes six bytes in UTF-8, so a cut at five bytes
// would split the "í". "Á.é.í" loses only its first stop and, with four characters left, is not
// cut.
TEST(BoardLabel, DropsTheFirstFullStopAndKeepsFiveCharacters) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"Ed. Fís.", "Ed Fí"}, {"MATEMAT", "MATEM"}, {"Port.", "Port"}, {"", ""}, {"Á.é.í", "Áé.í"}};
  for (const auto& c : cases) EXPECT_EQ(boardLabel(c.in), c.out) << c.in;
}

// Here the first placement of a cell wins, the reverse of the general board, where the later one
// does. The double block starts at period 2 of day 1, so it reaches row 3 and leaves row 4 empty.
TEST(ClassCard, ShowsTheFirstPlacementOfEachCell) {
  SchoolDocument doc = testSchool();
  const ClassCard card = classCard(doc, {block("8A-mat", 0, 0), block("8A-fis", 0, 0), block("8A-por", 1, 2, 2)}, "8A");
  ASSERT_TRUE(card.found);
  EXPECT_EQ(card.detail, "· Manhã · Sala 8A");
  EXPECT_EQ(card.cells[0][0]->top, "MAT");
  EXPECT_EQ(card.cells[0][0]->bottom, "Ana Lopes");
  EXPECT_TRUE(card.cells[3][1].has_value());
  EXPECT_FALSE(card.cells[4][1].has_value());
  // A class whose shift cannot be resolved has no periods to lay out, so the card reports itself
  // as not found.
  doc.classes[0].shiftId = "gone";
  EXPECT_FALSE(classCard(doc, {}, "8A").found);
}

TEST(RoomWeek, FreeCellsSpareSeatsAndOverFullCells) {
  SchoolDocument doc = testSchool();
  doc.rooms[0].capacity = 3;
  const std::vector<Placement> one = {block("8A-fis", 0, 0)};
  RoomWeek week = roomWeek(doc, one, "lab");
  ASSERT_TRUE(week.found);
  EXPECT_TRUE(week.special);
  ASSERT_EQ(week.tables.size(), 2u);  // a special room serves every shift with classes
  EXPECT_EQ(week.tables[0].cells[0][0].lines, (std::vector<std::string>{"8A · FIS · Rui Mate"}));
  // Spare places are the capacity less the occupants, 3 - 1 = 2. The cell still does not count as
  // free, which is why freeCount drops by one from 30.
  EXPECT_EQ(week.tables[0].cells[0][0].spare, 2);
  EXPECT_EQ(week.tables[0].freeCount, 6 * 5 - 1);

  doc.rooms[0].capacity = 1;
  week = roomWeek(doc, {block("8A-fis", 0, 0), block("8B-fis", 0, 0)}, "lab");
  EXPECT_TRUE(week.tables[0].cells[0][0].over);
  // With two classes in a room for one, spare stays at 0 instead of going to -1.
  EXPECT_EQ(week.tables[0].cells[0][0].spare, 0);

  // A class room shows only its classes' lessons not held in a special room.
  const RoomWeek room = roomWeek(doc, {block("8A-fis", 0, 0), block("8A-mat", 0, 1)}, "sala:Sala 8A");
  ASSERT_EQ(room.tables.size(), 1u);
  EXPECT_TRUE(room.tables[0].cells[0][0].free);
  EXPECT_EQ(room.tables[0].cells[1][0].lines, (std::vector<std::string>{"8A · MAT · Ana Lopes"}));
  EXPECT_FALSE(roomWeek(doc, {}, "sala:nada").found);
}

// Columns list the special room first, then the rooms of the classes in the chosen shift. Occupied
// and remaining are separate answers: the lab with one class of two is occupied and still has 2 -
// 1 = 1 place.
TEST(FreeRooms, SpecialRoomsAndTheClassRoomsOfTheShift) {
  SchoolDocument doc = testSchool();
  doc.rooms[0].capacity = 2;
  const FreeRoomsView morning = freeRooms(doc, {block("8A-fis", 0, 0), block("8B-mat", 0, 0)}, 0, "m");
  EXPECT_EQ(morning.rooms, (std::vector<std::string>{"Laboratório", "Sala 8A", "Sala 8B"}));
  EXPECT_EQ(morning.remaining[0][0], 1);
  EXPECT_TRUE(morning.occupied[0][0]);
  EXPECT_EQ(morning.remaining[0][1], 1);  // 8A is in the lab
  EXPECT_FALSE(morning.occupied[0][1]);
  EXPECT_EQ(morning.cells[0][2].lines, (std::vector<std::string>{"8B"}));
  EXPECT_EQ(morning.remaining[0][2], 0);

  // Moving 8C to the morning leaves the afternoon without class rooms, but the lab stays. An
  // unknown shift id gives no rooms, not even the lab.
  doc.classes[2].shiftId = "m";
  EXPECT_EQ(freeRooms(doc, {}, 0, "t").rooms, (std::vector<std::string>{"Laboratório"}));
  EXPECT_TRUE(freeRooms(doc, {}, 0, "nada").rooms.empty());
}

TEST(Substitutions, BlocksByPeriodNumberWithRankedBadges) {
  SchoolDocument doc = testSchool();
  // ana teaches 8C (afternoon) in period 1 and 8A (morning) in period 3 on Monday.
  const std::vector<Placement> placements = {block("8A-mat", 0, 2), block("8C-mat", 0, 0), block("8A-fis", 0, 1),
                                             block("8A-por", 0, 3, 2)};
  // Blocks are ordered by period number before shift, so the afternoon's first period comes ahead
  // of the morning's third.
  const std::vector<SubstitutionBlock> blocks = substitutions(doc, placements, "ana", 0);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].heading, "Tarde, 1.º tempo (13:00–13:45) — 8C, Matemática");
  EXPECT_EQ(blocks[1].heading, "Manhã, 3.º tempo (08:40–09:25) — 8A, Matemática");
  // Morning period 3: rui teaches period 2 (adjacent), eva periods 4-5 (adjacent).
  ASSERT_EQ(blocks[1].candidates.size(), 2u);
  EXPECT_EQ(blocks[1].candidates[0].text, "Rui Mate · 1 t");
  EXPECT_EQ(blocks[1].candidates[0].style, "adjacent");
  EXPECT_EQ(blocks[1].candidates[1].style, "adjacent");
  // Afternoon period 1: nobody is in the afternoon shift; both would have to come.
  EXPECT_EQ(blocks[0].candidates[0].style, "away");

  // Rui already teaches one period that day, so a limit of 1 is reached. He stays in the list but
  // moves to its end, and "limit" replaces the "adjacent" he had before.
  doc.teachers[1].maxPerDay = 1;
  const std::vector<SubstitutionBlock> limited = substitutions(doc, placements, "ana", 0);
  EXPECT_EQ(limited[1].candidates.back().text, "Rui Mate · 1 t (no limite)");
  EXPECT_EQ(limited[1].candidates.back().style, "limit");
  EXPECT_TRUE(substitutions(doc, placements, "ana", 1).empty());
}

// The one-pass occupation of the room views against roomOccupants asked cell by cell.
TEST(RoomViews, AgreeWithTheOccupantQueryCellByCell) {
  SchoolDocument doc = testSchool();
  doc.rooms[0].capacity = 2;
  doc.classes[1].room = "  Sala 8A ";  // shares 8A's room once trimmed
  Placement outside = block("8B-fis", 1, 1);
  outside.inRoom = false;
  // On day 1, 8A-mat meets the 8B-fis held outside the lab in the shared room; on day 2 the double
  // 8A-por reaches period 3, where 8B-mat also sits. The last entry names a lesson that does not
  // exist.
  std::vector<Placement> placements = {block("8A-fis", 0, 0), block("8B-fis", 0, 0), block("8C-fis", 0, 0), outside,
                                       block("8A-mat", 1, 1), block("8A-por", 2, 2, 2), block("8B-mat", 2, 3),
                                       block("gone", 0, 0)};
  for (const RoomEntry& room : roomList(doc)) {
    const RoomWeek week = roomWeek(doc, placements, room.id);
    std::size_t t = 0;
    for (const Shift& shift : doc.shifts) {
      // A room's week may lack a table for some shifts, so t moves on only when the shift names
      // match. A skipped shift also skips the freeRooms comparison below.
      if (t >= week.tables.size() || week.tables[t].shiftName != shift.name) continue;
      const RoomTable& table = week.tables[t++];
      for (std::size_t row = 0; row < table.rows.size(); ++row) {
        for (std::size_t column = 0; column < 5; ++column) {
          // The column can stand for the document's day index because the active days here are the
          // first five.
          const Slot slot{static_cast<Whole>(column), shift.id, static_cast<Whole>(row)};
          EXPECT_EQ(table.cells[row][column].lines.size(), roomOccupants(doc, placements, room, slot).size())
              << room.name << " " << shift.id << " " << column << "|" << row;
        }
      }
      for (Whole day = 0; day < 5; ++day) {
        const FreeRoomsView free = freeRooms(doc, placements, day, shift.id);
        for (std::size_t k = 0; k < free.rooms.size(); ++k) {
          if (free.rooms[k] != room.name) continue;
          for (std::size_t row = 0; row < free.rows.size(); ++row) {
            const Slot slot{day, shift.id, static_cast<Whole>(row)};
            EXPECT_EQ(free.cells[row][k].lines.size(), roomOccupants(doc, placements, room, slot).size());
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
