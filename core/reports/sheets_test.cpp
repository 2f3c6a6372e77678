/*
 * Checks the code that turns a school document and its placements into printable sheets. The sheet
 * tests take a fresh copy of testSchool(), change the few fields they are about, place lessons
 * with block(lesson, day, period, length) and compare the finished titles, cells and notes. Days
 * and periods count from zero, and in the grids a row is a period. The first tests cover the
 * helpers for period rows and names, the middle ones a builder each, and the last ones
 * buildSheets, which chooses the builder from the selection's kind.
 */
#include "core/reports/sheets.h"

#include <gtest/gtest.h>

#include "core/timetable/test_school.h"

namespace quorvel {
namespace {

using testing::block;
using testing::testSchool;

// Default options, which leave colours on. Tests that need another label mode, paper or colour
// setting make their own copy, so this one stays constant.
const SheetOptions kColour{};

// Uses EXPECT because ASSERT needs a function returning void. An empty cell is reported with its
// position and replaced by a blank one, so the test goes on without reading an empty optional.
SheetCell lessonAt(const GridSection& s, int row, int column) {
  EXPECT_TRUE(s.cells.at(row).at(column).has_value()) << "row " << row << " column " << column;
  return s.cells.at(row).at(column).value_or(SheetCell{});
}

TEST(PeriodRows, LabelsTimesAndTheBreakStripOnlyBetweenPeriods) {
  // Six periods of 45 minutes with gaps of 5, and a break of 25 after the third. The third ends at
  // 09:25, and the break takes the place of the usual gap, so the fourth starts at 09:50.
  Shift shift{"m", "Manhã", "07:00", 45, 5, 6, 3, 25};
  std::vector<PeriodRow> rows = periodRows(shift);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].label, "1.º");
  EXPECT_EQ(rows[0].time, "07:00–07:45");
  EXPECT_EQ(rows[2].breakAfter, "Intervalo 09:25–09:50");
  EXPECT_EQ(rows[3].time, "09:50–10:35");
  for (int k : {0, 1, 3, 4, 5}) EXPECT_FALSE(rows[k].breakAfter) << k;

  shift.bigBreakAfter = 6;  // after the last period: no strip
  for (const PeriodRow& r : periodRows(shift)) EXPECT_FALSE(r.breakAfter);
}

// Forbidden characters each become a dash, runs of whitespace shrink to one space and the ends are
// trimmed. In the last case six words with their spaces make 30 characters, leaving room for a
// single "A"; counting bytes would cut much earlier, as ç and ã take two each in UTF-8.
TEST(SheetName, CleansCutsAndFallsBack) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"[7.ª] A/B", "-7.ª- A-B"},
      {"  a \t\n b  ", "a b"},
      {"x:y*z?w\\v", "x-y-z-w-v"},
      {"", "Folha"},
      {"   ", "Folha"},
      {"Ação Ação Ação Ação Ação Ação Ação", "Ação Ação Ação Ação Ação Ação A"},  // 31 characters, not bytes
  };
  for (const auto& c : cases) EXPECT_EQ(sheetName(c.in), c.out) << c.in;
}

TEST(ExportFileName, KeepsAccentsAndOrdinalsAndStopsAt150Characters) {
  SchoolDocument d = testSchool();
  d.school.name = "Escola Central";
  d.school.year = 2025;
  EXPECT_EQ(exportFileName(d, "Turmas Secção A", "pdf"), "Horário - Turmas Secção A - Escola Central 2025.pdf");
  // Each forbidden character turns into its own dash, so the neighbouring ">" and "|" leave two in
  // a row. The ª stays.
  EXPECT_EQ(exportFileName(d, "Turma 7.ª A/B: \"x\" <y>|z?", "xlsx"),
            "Horário - Turma 7.ª A-B- -x- -y--z- - Escola Central 2025.xlsx");
  d.school.name = std::string(200, 'e') + "é";
  const std::string name = exportFileName(d, "Salas", "pdf");
  // "Horário - Salas - " is 18 characters long, which leaves 132 for the school's name. The final
  // é and the year fall past the limit, and the extension is added after the cut.
  EXPECT_EQ(name, "Horário - Salas - " + std::string(150 - 18, 'e') + ".pdf");
}

TEST(ClassSheet, DoublesConflictsAndTheLastPeriod) {
  SchoolDocument d = testSchool();
  d.subjects[0].color = "#1971c2";
  d.classes[0].directorId = "eva";
  // Day, period and length follow the lesson id, with a length of 1 when left out. The last two
  // blocks must leave no trace on the sheet of 8A.
  const std::vector<Placement> list = {
      block("8A-por", 0, 0, 2),  // double at the top
      block("8A-mat", 1, 5, 2),  // double starting in the last period
      block("8A-fis", 2, 1),     // in the lab
      block("8A-mat", 2, 1),     // the same period: a clash
      block("8B-mat", 0, 3),     // another class
      block("gone", 3, 0),       // lesson deleted
  };
  const std::optional<ReportSheet> sheet = buildClassSheet(d, list, "8A", kColour);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->kind, "grid");
  EXPECT_EQ(sheet->title, "Horário da turma 8A");
  EXPECT_EQ(sheet->subtitle, "Manhã · Sala: Sala 8A · Director(a) de turma: Eva Sousa");
  EXPECT_EQ(sheet->paper, "A4");
  EXPECT_EQ(sheet->orientation, "landscape");
  ASSERT_EQ(sheet->grid.size(), 1u);
  const GridSection& s = sheet->grid[0];
  EXPECT_EQ(s.title, "");
  EXPECT_EQ(s.columns, (std::vector<std::string>{"Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira",
                                                 "Sexta-feira"}));

  const SheetCell top = lessonAt(s, 0, 0);
  EXPECT_EQ(top.type, CellType::Lesson);
  EXPECT_EQ(top.lines, (std::vector<std::string>{"Português", "Eva Sousa"}));
  EXPECT_EQ(top.span, 2);
  const SheetCell cont = lessonAt(s, 1, 0);
  EXPECT_EQ(cont.type, CellType::Cont);
  EXPECT_TRUE(cont.last);

  // The block is two periods long but starts in the sixth of six, so only one row is left for it
  // to span.
  const SheetCell end = lessonAt(s, 5, 1);
  EXPECT_EQ(end.span, 1);
  EXPECT_EQ(end.color, "#1971c2");

  const SheetCell clash = lessonAt(s, 1, 2);
  EXPECT_TRUE(clash.conflict);
  EXPECT_FALSE(clash.color);
  // The clash joins the lines of both lessons in placement order. Física also names its room
  // because it is held in the lab, and the cell has no colour since two subjects share it.
  EXPECT_EQ(clash.lines, (std::vector<std::string>{"Física", "Rui Mate", "Laboratório", "Matemática", "Ana Lopes"}));
  EXPECT_FALSE(s.cells[3][0]);  // 8B's lesson is not on 8A's sheet

  ASSERT_EQ(sheet->notes.size(), 1u);
  // Hours still to place are the weekly hours less those placed, and a clashing block counts as
  // placed: Física has 3 a week and 1 on the timetable, so 2 remain.
  EXPECT_EQ(sheet->notes[0],
            "Atenção — aulas ainda por colocar no horário: 8A — Matemática: 1 tempo(s); 8A — Física: 2 tempo(s); "
            "8A — Português: 2 tempo(s).");
}

TEST(ClassSheet, TeacherLineFollowsTheModeAndColoursTheOption) {
  SchoolDocument d = testSchool();
  // Ana's code is emptied so that the "code" case has to fall back to her name.
  d.teachers[0].code = "";
  const std::vector<Placement> list = {block("8A-mat", 0, 0)};
  const struct {
    const char* mode;
    bool color;
    std::vector<std::string> lines;
  } cases[] = {
      {"name", true, {"Matemática", "Ana Lopes"}},
      {"code", true, {"Matemática", "Ana Lopes"}},  // no code: the name
      {"none", false, {"Matemática"}},
  };
  for (const auto& c : cases) {
    SheetOptions o;
    o.teacherLabel = c.mode;
    o.color = c.color;
    // The sheet is a temporary that dies at the end of this statement, so the cell is copied out
    // and not held by reference.
    const SheetCell cell = *buildClassSheet(d, list, "8A", o)->grid[0].cells[0][0];
    EXPECT_EQ(cell.lines, c.lines) << c.mode;
    EXPECT_EQ(cell.color.has_value(), c.color) << c.mode;
  }
}

// Both cases return an empty optional and not a sheet without lessons: first the class id is
// unknown, then the class exists but its shift doesn't.
TEST(ClassSheet, NothingForAMissingClassOrShift) {
  SchoolDocument d = testSchool();
  EXPECT_FALSE(buildClassSheet(d, {}, "nope", kColour));
  d.classes[0].shiftId = "gone";
  EXPECT_FALSE(buildClassSheet(d, {}, "8A", kColour));
}

TEST(TeacherSheet, OneSectionPerShiftTaughtAndTheWeeklyTotal) {
  SchoolDocument d = testSchool();
  d.classes[2].directorId = "ana";
  // Ana teaches a double in the morning and a single in the afternoon, which gives 3 periods and
  // two sections. The Física block belongs to someone else and must not be counted.
  const std::vector<Placement> list = {block("8A-mat", 0, 0, 2), block("8C-mat", 1, 4), block("8B-fis", 0, 0)};
  const ReportSheet sheet = *buildTeacherSheet(d, list, "ana", kColour);
  EXPECT_EQ(sheet.name, "ANA Ana Lopes");
  EXPECT_EQ(sheet.title, "Horário do(a) professor(a) Ana Lopes");
  EXPECT_EQ(sheet.subtitle, "Código: ANA · 3 tempos por semana · Director(a) de turma: 8C");
  ASSERT_EQ(sheet.grid.size(), 2u);
  EXPECT_EQ(sheet.grid[0].title, "Manhã");
  EXPECT_EQ(sheet.grid[1].title, "Tarde");
  EXPECT_EQ(sheet.grid[0].cells[0][0]->lines, (std::vector<std::string>{"8A", "Matemática"}));
  EXPECT_EQ(sheet.grid[1].cells[4][1]->lines, (std::vector<std::string>{"8C", "Matemática"}));

  // Eva is known but has nothing placed, so she still gets a sheet, with a note in place of the
  // grid. Only an unknown id returns nothing.
  const ReportSheet idle = *buildTeacherSheet(d, list, "eva", kColour);
  EXPECT_TRUE(idle.grid.empty());
  EXPECT_EQ(idle.notes, (std::vector<std::string>{"Este professor não tem aulas no horário."}));
  EXPECT_EQ(idle.subtitle, "Código: EVA · 0 tempos por semana");
  EXPECT_FALSE(buildTeacherSheet(d, list, "nobody", kColour));
}

TEST(RoomSheet, CapacityDecidesConflictAndOutsideLessonsUseTheClassRoom) {
  SchoolDocument d = testSchool();
  d.rooms[0].capacity = 2;
  Placement outside = block("8B-fis", 0, 1);
  // The lesson would normally be in the lab; with inRoom false it counts for the room of 8B
  // instead. The same block is used below to check both rooms.
  outside.inRoom = false;
  const RoomEntry lab{"special", "lab", "Laboratório", 2};
  const RoomEntry room8B{"class", "sala:Sala 8B", "Sala 8B", 1};
  SheetOptions o;
  o.teacherLabel = "name";  // room sheets show codes whatever the mode, unless "none"

  const ReportSheet two = buildRoomSheet(d, {block("8A-fis", 0, 0), block("8B-fis", 0, 0), outside}, lab, o);
  EXPECT_EQ(two.title, "Horário da sala: Laboratório");
  ASSERT_EQ(two.grid.size(), 2u);  // a special room serves every shift with classes
  const SheetCell shared = *two.grid[0].cells[0][0];
  EXPECT_EQ(shared.lines, (std::vector<std::string>{"8A · FIS · RUI", "8B · FIS · RUI"}));
  EXPECT_TRUE(shared.list);
  EXPECT_FALSE(shared.conflict);
  EXPECT_FALSE(shared.color);  // two occupants: no colour
  EXPECT_EQ(two.grid[0].cells[1][0]->type, CellType::Free);  // the block outside the lab
  // Two shifts of 5 days and 6 periods make 60 slots. The shared period counts as one used slot
  // although two classes are in it, so 59 are free.
  EXPECT_EQ(two.subtitle, "Lotação: 2 turma(s) em simultâneo · 59 tempo(s) livre(s) por semana");

  Placement third = block("8C-fis", 0, 0);
  SchoolDocument crowded = d;
  // Moves 8C to the morning, because the same period number in another shift is another time of
  // day. Now three classes meet in a lab that holds two.
  crowded.classes[2].shiftId = "m";
  const ReportSheet three =
      buildRoomSheet(crowded, {block("8A-fis", 0, 0), block("8B-fis", 0, 0), third}, lab, kColour);
  EXPECT_TRUE(three.grid[0].cells[0][0]->conflict);

  // A class room is shown only for the shift of the class that uses it, so there are 30 slots and
  // one of them is taken.
  const ReportSheet classRoom = buildRoomSheet(d, {outside}, room8B, kColour);
  ASSERT_EQ(classRoom.grid.size(), 1u);
  EXPECT_EQ(classRoom.subtitle, "Sala de aula · 29 tempo(s) livre(s) por semana");
  EXPECT_EQ(classRoom.grid[0].cells[1][0]->lines, (std::vector<std::string>{"8B · FIS · RUI"}));
  EXPECT_EQ(classRoom.grid[0].cells[1][0]->color, "#111111");

  const ReportSheet unused = buildRoomSheet(d, {}, {"class", "sala:X", "X", 1}, kColour);
  EXPECT_TRUE(unused.grid.empty());
  EXPECT_EQ(unused.notes, (std::vector<std::string>{"Nenhuma turma usa esta sala."}));
}

TEST(SubjectSheet, AreaCellsListClassesInClassOrderWithShortForms) {
  SchoolDocument d = testSchool();
  d.subjects[0].shortName = "Mat";
  // 8B is placed before 8A on purpose: the cell must list them in class order, not in placement
  // order.
  const std::vector<Placement> list = {block("8B-mat", 0, 0), block("8A-fis", 0, 0), block("8C-por", 1, 0, 2)};
  const ReportSheet area = buildSubjectSheet(d, list, {"mat", "fis"}, "Horário da área: Ciências", kColour);
  EXPECT_EQ(area.subtitle, "2 tempos por semana na escola");
  ASSERT_EQ(area.grid.size(), 1u);  // nothing of these subjects in the afternoon
  const SheetCell cell = *area.grid[0].cells[0][0];
  EXPECT_EQ(cell.lines, (std::vector<std::string>{"8A · FIS · RUI", "8B · Mat · ANA"}));
  EXPECT_FALSE(cell.color);

  // With a single subject the title already names it, so the lines leave it out and show just
  // class and teacher.
  const ReportSheet one = buildSubjectSheet(d, list, {"por"}, "Horário da disciplina: Português", kColour);
  ASSERT_EQ(one.grid.size(), 1u);
  EXPECT_EQ(one.grid[0].title, "Tarde");
  EXPECT_EQ(one.grid[0].cells[1][1]->lines, (std::vector<std::string>{"8C · EVA"}));  // each period shown
  EXPECT_EQ(one.grid[0].cells[1][1]->color, "#111111");

  const ReportSheet none = buildSubjectSheet(d, {}, {"por"}, "x", kColour);
  EXPECT_EQ(none.notes, (std::vector<std::string>{"Sem aulas no horário."}));
}

TEST(GeneralBoard, DayMajorCellsSpansConflictsAndLegend) {
  SchoolDocument d = testSchool();
  d.subjects[2].shortName = "Port";
  const std::vector<Placement> list = {block("8A-por", 0, 0, 2), block("8A-mat", 0, 5, 2), block("8B-mat", 1, 2),
                                       block("8B-fis", 1, 2)};
  SheetOptions o;
  o.color = false;
  // The ids are passed as 8B, 8A, yet the rows come out sorted with 8A first.
  const ReportSheet board = buildGeneralBoard(d, list, {"8B", "8A"}, "Quadro geral das turmas", o);
  EXPECT_EQ(board.kind, "matrix");
  EXPECT_EQ(board.paper, "A3");
  EXPECT_EQ(board.subtitle, "2 turma(s)");
  ASSERT_EQ(board.matrix.size(), 1u);
  const MatrixSection& s = board.matrix[0];
  EXPECT_EQ(s.periods, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(s.times[3], "09:50");
  ASSERT_EQ(s.rows.size(), 2u);
  EXPECT_EQ(s.rows[0].label, "8A");
  // 5 days of 6 periods, stored day after day. The cell for a day and period is at day * 6 +
  // period, so Tuesday's third period is 6 + 2 = 8.
  ASSERT_EQ(s.rows[0].cells.size(), 30u);
  EXPECT_EQ(s.rows[0].cells[0]->lines, (std::vector<std::string>{"Port", "EVA"}));
  EXPECT_EQ(s.rows[0].cells[0]->span, 2);
  EXPECT_EQ(s.rows[0].cells[1]->type, CellType::Cont);
  EXPECT_TRUE(s.rows[0].cells[1]->last);
  EXPECT_EQ(s.rows[0].cells[5]->span, 1);  // a double in the last period
  EXPECT_FALSE(s.rows[0].cells[5]->color);
  const SheetCell clash = *s.rows[1].cells[6 + 2];  // Tuesday, third period
  EXPECT_TRUE(clash.conflict);
  EXPECT_EQ(clash.lines, (std::vector<std::string>{"MAT", "FIS"}));
  // Matemática is placed for both classes but appears once, and the entries are sorted by their
  // short form.
  EXPECT_EQ(board.notes, (std::vector<std::string>{"Legenda: FIS = Física; MAT = Matemática; Port = Português."}));

  o.teacherLabel = "none";
  EXPECT_EQ(buildGeneralBoard(d, list, {"8A"}, "t", o).matrix[0].rows[0].cells[0]->lines,
            (std::vector<std::string>{"Port"}));
}

TEST(Distribution, GroupsSubtotalsAndLiveSums) {
  SchoolDocument d = testSchool();
  // These changes set up a group without a teacher and a teacher whose lessons are all worth
  // nothing. Eva is missing from the rows but still counted among the three in the subtitle.
  d.lessons[1].teacherId.reset();     // 8A-fis without teacher
  d.lessons[2].hoursOverride = 0;     // 8A-por worth nothing
  d.lessons[5].hoursOverride = 0;     // 8B-por
  d.lessons[8].hoursOverride = 0;     // 8C-por: Eva has no row at all
  const ReportSheet sheet = buildDistribution(d, kColour);
  EXPECT_EQ(sheet.name, "Distribuição de serviço");
  EXPECT_EQ(sheet.subtitle, "3 professor(es) · 3 turma(s)");
  EXPECT_EQ(sheet.orientation, "portrait");
  EXPECT_EQ(sheet.sumColumn, 4);
  const std::vector<std::vector<TableValue>> expected = {
      {"Ana Lopes", "ANA", "Matemática", "8A, 8B, 8C", Whole{12}},
      {"", "", "", "Total Ana Lopes", Whole{12}},
      {"Rui Mate", "RUI", "Física", "8B, 8C", Whole{6}},
      {"", "", "", "Total Rui Mate", Whole{6}},
      {"Sem professor atribuído", "", "Física", "8A", Whole{3}},
      {"", "", "", "Total sem professor", Whole{3}},
      {"", "", "", "Total da escola", Whole{21}},
  };
  ASSERT_EQ(sheet.rows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sheet.rows[i].cells, expected[i]) << i;
  EXPECT_EQ(sheet.rows[1].style, "subtotal");
  EXPECT_EQ(sheet.rows[1].sumOf, (std::vector<Whole>{0}));
  EXPECT_EQ(sheet.rows[6].style, "total");
  EXPECT_EQ(sheet.rows[6].sumOf, (std::vector<Whole>{1, 3, 5}));
}

TEST(SubstitutionSheet, SuggestsFreeTeachersLeavingOutThoseAtTheirLimit) {
  SchoolDocument d = testSchool();
  d.teachers[2].maxPerDay = 1;  // Eva reaches her limit with one period
  // The afternoon block is listed first to show that the rows are sorted by shift. Eva teaches one
  // period that day and so is at her limit, while Rui's own lesson is in the third period and
  // leaves him free for the others.
  const std::vector<Placement> list = {block("8C-mat", 0, 1), block("8A-mat", 0, 0, 2), block("8B-por", 0, 4),
                                       block("8A-fis", 0, 2)};
  const ReportSheet sheet = *buildSubstitutionSheet(d, list, "ana", 0, kColour);
  EXPECT_EQ(sheet.name, "Subst ANA Segunda-feira");
  EXPECT_EQ(sheet.subtitle, "Professor(a) ausente: Ana Lopes · Segunda-feira · Data: ____/____/______");
  const std::vector<std::vector<TableValue>> expected = {
      {"Manhã, 1.º", "07:00–07:45", "8A", "Matemática", "Rui Mate", "", ""},
      {"Manhã, 2.º", "07:50–08:35", "8A", "Matemática", "Rui Mate", "", ""},
      {"Tarde, 2.º", "13:50–14:35", "8C", "Matemática", "Rui Mate", "", ""},
  };
  ASSERT_EQ(sheet.rows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sheet.rows[i].cells, expected[i]) << i;
  EXPECT_EQ(sheet.columns.size(), 7u);

  // Rui also has one period that day, so a limit of 1 rules him out too and the cell shows a dash.
  d.teachers[1].maxPerDay = 1;  // now nobody is left
  EXPECT_EQ(std::get<std::string>(buildSubstitutionSheet(d, list, "ana", 0, kColour)->rows[0].cells[4]), "—");
  EXPECT_EQ(buildSubstitutionSheet(d, list, "ana", 3, kColour)->notes,
            (std::vector<std::string>{"Este professor não tem aulas neste dia."}));
  EXPECT_FALSE(buildSubstitutionSheet(d, list, "nobody", 0, kColour));
}

TEST(FreeRoomsSheet, RemainingPlacesAndOverfullRooms) {
  SchoolDocument d = testSchool();
  d.rooms[0].capacity = 2;
  const ReportSheet sheet =
      buildFreeRoomsSheet(d, {block("8A-fis", 0, 0), block("8A-mat", 0, 1), block("8B-mat", 0, 1)}, 0, kColour);
  EXPECT_EQ(sheet.title, "Salas livres — Segunda-feira");
  EXPECT_EQ(sheet.paper, "A4");
  ASSERT_EQ(sheet.grid.size(), 2u);
  const GridSection& m = sheet.grid[0];
  EXPECT_EQ(m.columns, (std::vector<std::string>{"Laboratório", "Sala 8A", "Sala 8B"}));
  EXPECT_EQ(m.cells[0][0]->text, "Livre (1)");
  EXPECT_EQ(m.cells[0][1]->text, "Livre");  // 8A is in the lab
  EXPECT_EQ(m.cells[1][1]->lines, (std::vector<std::string>{"8A"}));
  EXPECT_FALSE(m.cells[1][1]->conflict);
  // Each shift lists the lab and the rooms of its own classes, so Sala 8C appears only in the
  // afternoon.
  EXPECT_EQ(sheet.grid[1].columns, (std::vector<std::string>{"Laboratório", "Sala 8C"}));

  SchoolDocument shared = d;
  // 8B now shares the room of 8A, and both have a lesson there in the same period, so the cell is
  // a clash that names the two classes.
  shared.classes[1].room = "Sala 8A";
  const ReportSheet overfull =
      buildFreeRoomsSheet(shared, {block("8A-mat", 0, 1), block("8B-mat", 0, 1)}, 0, kColour);
  EXPECT_TRUE(overfull.grid[0].cells[1][1]->conflict);
  EXPECT_EQ(overfull.grid[0].cells[1][1]->lines, (std::vector<std::string>{"8A", "8B"}));

  SchoolDocument bare = testSchool();
  bare.rooms.clear();
  for (SchoolClass& c : bare.classes) c.room.clear();
  EXPECT_EQ(buildFreeRoomsSheet(bare, {}, 0, kColour).notes.size(), 1u);
}

TEST(BuildSheets, KindsLabelsAndEmptyChoices) {
  SchoolDocument d = testSchool();
  d.school.name = "Escola";
  const std::vector<Placement> list = {block("8A-mat", 0, 0), block("8C-fis", 1, 0)};
  // The selection is passed by value, while the document and placements are captured by reference.
  // Each block below resets s with {} so that no choice carries over from the kind before.
  auto build = [&](PrintSelection s) { return buildSheets(d, list, s, kColour); };
  PrintSelection s;

  SheetSet all = build(s);
  EXPECT_EQ(all.sheets.size(), 3u);
  EXPECT_EQ(all.label, "Turmas Todas as turmas");
  // The unknown "zz" is dropped before the label is made, which leaves one class and so the
  // singular "Turma 8C".
  s.classIds = {"8C", "zz"};
  EXPECT_EQ(build(s).label, "Turma 8C");

  s = {};
  s.kind = "professores";
  EXPECT_EQ(build(s).sheets.size(), 2u);  // only those teaching in the timetable
  // Naming a teacher brings a sheet even without lessons, whereas an empty choice covers only Ana
  // and Rui, who have blocks in the list.
  s.teacherIds = {"eva"};
  EXPECT_EQ(build(s).label, "Professor Eva Sousa");
  EXPECT_EQ(build(s).sheets.size(), 1u);

  s = {};
  s.kind = "geral";
  // No class passes this filter, so there is no board, but the label still says what was asked
  // for.
  s.filter.gender = "F";
  SheetSet none = build(s);
  EXPECT_TRUE(none.sheets.empty());
  EXPECT_EQ(none.label, "Quadro geral — Turmas femininas");
  s.filter = {};
  EXPECT_EQ(build(s).sheets.at(0).title, "Quadro geral das turmas");

  s = {};
  s.kind = "disciplina";
  EXPECT_EQ(build(s).label, "");
  s.subjectId = "fis";
  EXPECT_EQ(build(s).label, "Disciplina Física");
  // In area mode the single subjectId is not enough to choose anything, so no sheet is built.
  s.subjectMode = "area";
  EXPECT_TRUE(build(s).sheets.empty());

  s = {};
  s.kind = "substituicoes";
  s.teacherId = "rui";
  // A substitution sheet needs both a teacher and a day; with the teacher alone the set is empty.
  EXPECT_TRUE(build(s).sheets.empty());
  s.day = 1;
  EXPECT_EQ(build(s).label, "Substituições Rui Mate Terça-feira");

  s = {};
  s.kind = "salasLivres";
  EXPECT_EQ(build(s).sheets.size(), 5u);  // one per active day
  s.day = 4;
  EXPECT_EQ(build(s).label, "Salas livres Sexta-feira");

  s = {};
  s.kind = "salas";
  // The lab and the three class rooms make four sheets.
  EXPECT_EQ(build(s).sheets.size(), 4u);
  s.roomIds = {"lab"};
  EXPECT_EQ(build(s).label, "Sala Laboratório");

  s = {};
  s.kind = "distribuicao";
  // The workload table needs no placements, so an empty timetable still gives its one sheet.
  EXPECT_EQ(buildSheets(d, {}, s, kColour).sheets.size(), 1u);
}

TEST(BuildSheets, PaperOptionOverridesEveryKind) {
  SchoolDocument d = testSchool();
  SheetOptions o;
  o.paper = "A3";
  PrintSelection s;
  // These kinds use A4 unless told otherwise, so A3 can only come from the option. The general
  // board would prove nothing here, as A3 is already its default.
  for (const char* kind : {"turmas", "distribuicao", "salasLivres"}) {
    s.kind = kind;
    for (const ReportSheet& sheet : buildSheets(d, {}, s, o).sheets) EXPECT_EQ(sheet.paper, "A3") << kind;
  }
}

}  // namespace
}  // namespace quorvel
