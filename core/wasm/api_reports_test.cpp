// The print page's calls, as the page makes them.
#include <gtest/gtest.h>

#include "core/model/document_format.h"
#include "core/timetable/test_school.h"
#include "core/wasm/api.h"

namespace quorvel {
namespace {

using nlohmann::json;

json call(const std::string& name, const json& args = json::object()) {
  return json::parse(api::call(name, args.dump()));
}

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
  EXPECT_EQ(cells[0][0], json({{"type", "lesson"}, {"lines", {"Português", "EVA"}}, {"color", nullptr}, {"span", 2}}));
  EXPECT_EQ(cells[1][0], json({{"type", "cont"}, {"color", nullptr}, {"last", true}}));
  EXPECT_TRUE(cells[0][1].is_null());
  EXPECT_EQ(sheet["sections"][0]["rows"][2]["breakAfter"], "Intervalo 09:25–09:50");
  EXPECT_TRUE(sheet["sections"][0]["rows"][0]["breakAfter"].is_null());
}

TEST_F(ReportsApi, TablesKeepNumbersAsNumbersAndSumsOnlyOnTotalRows) {
  const json set = ok("reports.sheets", {{"selection", {{"kind", "distribuicao"}}}, {"options", json::object()}});
  const json& sheet = set["sheets"][0];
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
  EXPECT_TRUE(set["sheets"][0]["sections"][0]["rows"][0]["cells"][0].is_null());
  EXPECT_FALSE(call("reports.sheets", {{"selection", {{"kind", "geral"}}}, {"placements", {{{"day", 1}}}}})["ok"]);
  EXPECT_FALSE(call("reports.sheets", {{"selection", 3}})["ok"]);
}

TEST_F(ReportsApi, FileNameAndChoices) {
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
