// The print page's calls, as the page makes them.
#include <gtest/gtest.h>

#include "core/model/document_format.h"
#include "core/timetable/test_school.h"
#include "core/wasm/api.h"

namespace quorvel {
namespace {

using nlohmann::json;

// Drives the print page's calls through api::call with JSON text, so that argument reading, sheet
// building and the hand-written reply are checked together. The fixture opens a small school with
// two lessons of class 8A placed before each test and closes it afterwards, because the open
// document is shared by the whole process. The helper ok expects success and unwraps the value,
// while call gives the bare reply for cases that must fail.
json call(const std::string& name, const json& args = json::object()) {
  return json::parse(api::call(name, args.dump()));
}

// An unsuccessful reply is recorded but does not stop the test; its value is then null, so the
// checks that follow tend to fail as well.
json ok(const std::string& name, const json& args = json::object()) {
  json reply = call(name, args);
  EXPECT_TRUE(reply["ok"].get<bool>()) << name << ": " << reply.dump();
  return reply["value"];
}

class ReportsApi : public ::testing::Test {
 protected:
  void SetUp() override {
    SchoolDocument d = testing::testSchool();
    d.school.name = "Escola Central";
    d.school.year = 2025;
    d.timetable = Timetable{};
    // Portuguese takes periods 0 and 1 of day 0, and mathematics sits at period 1 of day 1; the
    // cells expected in the tests follow from these two.
    d.timetable->placements = {testing::block("8A-por", 0, 0, 2), testing::block("8A-mat", 1, 1)};
    ok("store.openText", {{"text", serialiseDocument(d)}, {"path", nullptr}});
  }
  void TearDown() override { ok("store.close"); }
};

TEST_F(ReportsApi, GridSheetsCarryNullForEmptyPeriodsAndTheCellsOfTheStoredTimetable) {
  const json set = ok("reports.sheets", {{"selection", {{"kind", "turmas"}, {"classIds", {"8A"}}}},
                                         {"options", {{"color", false}, {"teacherLabel", "code"}, {"paper", nullptr}}}});
  EXPECT_EQ(set["label"], "Turma 8A");
  ASSERT_EQ(set["sheets"].size(), 1u);
  const json& sheet = set["sheets"][0];
  EXPECT_EQ(sheet["kind"], "grid");
  EXPECT_EQ(sheet["paper"], "A4");
  const json& cells = sheet["sections"][0]["cells"];
  // The block of length 2 shows as a lesson cell with span 2 in row 0 and a cont cell in row 1,
  // marked last because nothing of it follows.
  EXPECT_EQ(cells[0][0], json({{"type", "lesson"}, {"lines", {"Português", "EVA"}}, {"color", nullptr}, {"span", 2}}));
  EXPECT_EQ(cells[1][0], json({{"type", "cont"}, {"color", nullptr}, {"last", true}}));
  EXPECT_TRUE(cells[0][1].is_null());
  EXPECT_EQ(sheet["sections"][0]["rows"][2]["breakAfter"], "Intervalo 09:25–09:50");
  EXPECT_TRUE(sheet["sections"][0]["rows"][0]["breakAfter"].is_null());
}

TEST_F(ReportsApi, TablesKeepNumbersAsNumbersAndSumsOnlyOnTotalRows) {
  const json set = ok("reports.sheets", {{"selection", {{"kind", "distribuicao"}}}, {"options", json::object()}});
  const json& sheet = set["sheets"][0];
  // Column 4 is the one summed, so its cells must arrive as integers; row 1 is the subtotal and
  // its sumOf names row 0.
  EXPECT_EQ(sheet["sumColumn"], 4);
  EXPECT_EQ(sheet["columns"][4], json({{"label", "Tempos/sem."}, {"width", 10}, {"align", "center"}}));
  EXPECT_TRUE(sheet["rows"][0]["cells"][4].is_number_integer());
  EXPECT_FALSE(sheet["rows"][0].contains("sumOf"));
  EXPECT_EQ(sheet["rows"][1]["style"], "subtotal");
  EXPECT_EQ(sheet["rows"][1]["sumOf"], json::array({0}));
}

TEST_F(ReportsApi, PlacementsPassedInReplaceTheStoredOnes) {
  const json set = ok("reports.sheets", {{"selection", {{"kind", "geral"}}},
                                         {"options", json::object()},
                                         {"placements", json::array()}});
  // An empty list counts as placements passed in, so even the stored lesson at day 0, period 0 is
  // gone.
  EXPECT_TRUE(set["sheets"][0]["sections"][0]["rows"][0]["cells"][0].is_null());
  EXPECT_FALSE(call("reports.sheets", {{"selection", {{"kind", "geral"}}}, {"placements", {{{"day", 1}}}}})["ok"]);
  EXPECT_FALSE(call("reports.sheets", {{"selection", 3}})["ok"]);
}

// The count and the sheets share the set built last: it must follow every version of the
// school and every change of options, and a set built from placements passed in must not
// stand in for the stored timetable's.
TEST_F(ReportsApi, CountAndSheetsFollowEveryVersionOfTheSchoolAndTheOptions) {
  const json args = {{"selection", {{"kind", "turmas"}, {"classIds", {"8A"}}}}, {"options", {{"teacherLabel", "code"}}}};
  const auto mathCell = [&](const json& given) -> json {
    const json set = ok("reports.sheets", given);
    const json& cells = set["sheets"][0]["sections"][0]["cells"];
    for (std::size_t row = 0; row < cells.size(); ++row) {
      for (std::size_t day = 0; day < cells[row].size(); ++day) {
        const json& cell = cells[row][day];
        // The order of the checks matters: free periods are null and cont cells have no lines, so
        // object and type are tested before the text.
        if (cell.is_object() && cell["type"] == "lesson" && cell["lines"][0] == "Matemática") {
          return {{"row", row}, {"day", day}, {"teacher", cell["lines"][1]}};
        }
      }
    }
    return nullptr;
  };
  EXPECT_EQ(ok("reports.sheetCount", args), json({{"count", 1}, {"label", "Turma 8A"}}));
  EXPECT_EQ(mathCell(args), json({{"row", 1}, {"day", 1}, {"teacher", "ANA"}}));

  struct Step {
    const char* call;
    json args;
    json cell;
  };
  // The move takes mathematics from day 1, period 1 to day 2, period 3, so it is expected in row
  // 3; undo and redo then lead back and forth between the two places.
  const Step steps[] = {
      {"store.apply", {{"action", {{"type", "timetable.move"}, {"key", "8A-mat|1|1"}, {"day", 2}, {"period", 3}}}},
       {{"row", 3}, {"day", 2}, {"teacher", "ANA"}}},
      {"store.undo", json::object(), {{"row", 1}, {"day", 1}, {"teacher", "ANA"}}},
      {"store.redo", json::object(), {{"row", 3}, {"day", 2}, {"teacher", "ANA"}}},
  };
  for (const Step& step : steps) {
    ok(step.call, step.args);
    // The count is asked first, so it builds the set and mathCell reads the kept one; a stale set
    // would show the old position.
    EXPECT_EQ(ok("reports.sheetCount", args)["count"], 1) << step.call;
    EXPECT_EQ(mathCell(args), step.cell) << step.call;
  }

  json byName = args;
  byName["options"]["teacherLabel"] = "name";
  EXPECT_EQ(mathCell(byName), json({{"row", 3}, {"day", 2}, {"teacher", "Ana Lopes"}}));
  json passedIn = args;
  passedIn["placements"] = json::array();
  EXPECT_EQ(mathCell(passedIn), nullptr);
  EXPECT_EQ(mathCell(args), json({{"row", 3}, {"day", 2}, {"teacher", "ANA"}}));

  // Without classIds the selection covers all three classes.
  EXPECT_EQ(ok("reports.sheetCount", {{"selection", {{"kind", "turmas"}}}})["count"], 3);
  EXPECT_FALSE(call("reports.sheetCount", {{"selection", 3}})["ok"]);
}

// The reply is written by hand: quotes, backslashes and control characters in a name must
// come back as the same text, and the characters around them too.
TEST_F(ReportsApi, TextsComeBackUnchangedThroughTheReply) {
  const std::string names[] = {"Ana \"Zé\" Lopes", "C:\\Ana\\", "Ana\tLopes\n", "\"", "Ana Lopes ½"};
  for (const std::string& name : names) {
    ok("store.apply", {{"action", {{"type", "teacher.set"}, {"id", "ana"}, {"field", "name"}, {"value", name}}}});
    const json set = ok("reports.sheets", {{"selection", {{"kind", "turmas"}, {"classIds", {"8A"}}}}, {"options", json::object()}});
    // Row 1, day 1 holds the mathematics lesson of teacher ana; her full name is the second line
    // because empty options leave the teacher label at its default.
    const json& cell = set["sheets"][0]["sections"][0]["cells"][1][1];
    ASSERT_TRUE(cell.is_object()) << name;
    EXPECT_EQ(cell["lines"][1], name);
  }
}

TEST_F(ReportsApi, FileNameAndChoices) {
  // The file name is put together from the label, then the school's name and year as SetUp stored
  // them.
  EXPECT_EQ(ok("reports.exportFileName", {{"label", "Turmas Secção A"}, {"extension", "pdf"}}),
            "Horário - Turmas Secção A - Escola Central 2025.pdf");
  const json choices = ok("reports.choices");
  ASSERT_EQ(choices["levels"].size(), 1u);
  EXPECT_EQ(choices["levels"][0]["code"], "S1");
  EXPECT_EQ(choices["grades"], json({8}));
  EXPECT_EQ(choices["teachers"][0]["name"], "Ana Lopes");
  EXPECT_EQ(choices["rooms"].size(), 4u);
  EXPECT_EQ(choices["days"].size(), 5u);
}

}  // namespace
}  // namespace quorvel
