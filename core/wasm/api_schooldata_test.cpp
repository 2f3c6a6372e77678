/*
 * Exercises the school-data calls the way the page does, by name and with JSON text in both
 * directions, so argument reading and error replies are covered along with the rules. Two helpers
 * unwrap the reply, one for calls that should succeed and one for those that should be refused.
 * The first test creates a school and follows it through validation, loads, plan grid and
 * calendar. The others need no open school. As the store is shared by the whole process, the first
 * test closes it both before and after its work.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/wasm/api.h"

namespace quorvel::api {
namespace {

using nlohmann::json;

// Prints the whole reply on failure and carries on with a null value, so later checks in the test
// may fail as a consequence. A reply without an "ok" flag counts as failed.
json ok(const std::string& name, const json& args = json::object()) {
  const json reply = json::parse(call(name, args.dump()));
  EXPECT_TRUE(reply.value("ok", false)) << name << ": " << reply.dump();
  return reply.value("value", json());
}

// The default is turned round here: a reply lacking the flag counts as a success and so fails the
// check.
std::string failure(const std::string& name, const json& args) {
  const json reply = json::parse(call(name, args.dump()));
  EXPECT_FALSE(reply.value("ok", true)) << name;
  return reply.value("error", "");
}

// One class of grade 7 in the morning shift, with five active days. The spaces around the name are
// deliberate input for the trimming checked after creation.
json seventhGradeWizard() {
  return {{"name", " Escola Secundária de Nampula "},
          {"locality", "Nampula"},
          {"year", 2026},
          {"template", "MZ"},
          {"genderSeparation", false},
          {"genderSeparationFromGrade", 7},
          {"days", {true, true, true, true, true, false}},
          {"shifts", {{{"name", "Manhã"}, {"start", "07:00"}, {"periods", 6}},
                      {{"name", "Tarde"}, {"start", "13:00"}, {"periods", 6}}}},
          {"grades", {{{"grade", 7}, {"counts", {1}}, {"shift", 0}}}}};
}

TEST(SchoolDataApi, CreateOpensANewUnsavedSchoolAndValidatesIt) {
  ok("store.close");
  // Must run before the school is created, since it checks the empty reply of a closed store.
  EXPECT_EQ(ok("validation.issues"), json::array());
  const json state = ok("school.create", seventhGradeWizard());
  EXPECT_EQ(state["open"], true);
  EXPECT_EQ(state["dirty"], true);
  EXPECT_EQ(state["path"], nullptr);
  EXPECT_EQ(state["canUndo"], false);

  const json issues = ok("validation.issues");
  ASSERT_EQ(issues.size(), 14u);
  // Five days of six periods give the 30 the shift offers, against the 32 the plan asks for.
  EXPECT_EQ(issues[0], (json{{"level", "error"},
                             {"page", "turmas"},
                             {"message", "A turma 7.ª A tem 32 tempos semanais, mas o turno só oferece 30."}}));
  EXPECT_EQ(issues[1]["page"], "atribuicoes");

  const json snapshot = ok("store.snapshot");
  EXPECT_EQ(snapshot["school"]["name"], "Escola Secundária de Nampula");
  EXPECT_EQ(snapshot["classes"].size(), 1u);
  EXPECT_EQ(snapshot["lessons"].size(), 13u);

  const json loads = ok("plan.loads");
  ASSERT_EQ(loads["classes"].size(), 1u);
  EXPECT_EQ(loads["classes"][0]["load"], 32);
  EXPECT_EQ(loads["classes"][0]["capacity"], 30);
  // In the order of the lessons; these thirteen values add up to the class load of 32.
  EXPECT_EQ(loads["lessonHours"], json({5, 5, 2, 3, 2, 2, 2, 2, 2, 2, 2, 2, 1}));
  EXPECT_EQ(loads["lessonPlanHours"], loads["lessonHours"]);

  const json grid = ok("plan.grid");
  ASSERT_EQ(grid["columns"].size(), 18u);
  // Grades 1 to 9 have one column each, at positions 0 to 8, so position 6 is grade 7. The three
  // sections of grade 10 follow from position 9, which puts 10.ª B at 10.
  EXPECT_EQ(grid["columns"][6]["total"], 32);
  EXPECT_EQ(grid["columns"][10]["label"], "10.ª B");
  EXPECT_EQ(grid["columns"][10]["tooltip"],
            "10.ª B — Matemática e Ciências Naturais (Ciências)\n"
            "Fonte: PCESG, 2.º ciclo (secções A, B, C) — confirmar com o plano em vigor");

  const json week = ok("calendar.week");
  EXPECT_EQ(week["activeDays"], json({0, 1, 2, 3, 4}));
  EXPECT_EQ(week["shifts"][1]["span"], "13:00 \u2013 18:15");
  const json periods = ok("calendar.periods", {{"shiftId", snapshot["shifts"][0]["id"]}});
  ASSERT_EQ(periods["periods"].size(), 6u);
  // Position 3 is the fourth period. It begins five minutes after 09:45, where the preview test
  // ends a morning of three periods.
  EXPECT_EQ(periods["periods"][3]["start"], "09:50");
  EXPECT_EQ(periods["periods"][3]["label"], "4.º tempo");

  const json filtered = ok("classes.filter", {{"filter", {{"level", "S1"}}}});
  EXPECT_EQ(filtered["classIds"].size(), 1u);
  EXPECT_EQ(filtered["description"], "Ensino Secundário — 1.º ciclo (7.ª–9.ª)");
  ok("store.close");
}

TEST(SchoolDataApi, WizardPresetsAndPreview) {
  const json described = ok("template.describe");
  EXPECT_EQ(described["templates"][0]["label"], "Moçambique — Sistema Nacional de Educação");
  EXPECT_EQ(described["templates"][1]["key"], "blank");
  ASSERT_EQ(described["grades"].size(), 12u);
  EXPECT_EQ(described["grades"][8]["need"]["MZ"], 33);
  EXPECT_EQ(described["grades"][8]["label"], "9.ª classe");
  EXPECT_EQ(described["grades"][9]["sections"], json({"A", "B", "C"}));
  EXPECT_EQ(described["shifts"][1]["start"], "13:00");
  EXPECT_EQ(described["grades"][0]["counts"], json({0}));
  EXPECT_EQ(described["grades"][11]["counts"], json({0, 0, 0}));
  EXPECT_EQ(described["levels"][3]["code"], "S2");

  json wizard = seventhGradeWizard();
  wizard["genderSeparation"] = true;
  // Grade 6 lies below the separation grade and keeps its 2 classes; the single class of grade 7
  // is counted twice, once per gender, which makes 4.
  wizard["grades"] = {{{"grade", 6}, {"counts", {2}}}, {{"grade", 7}, {"counts", {1}}}};
  wizard["shifts"][1]["start"] = "13h";
  wizard["shifts"][0]["periods"] = 3;
  const json preview = ok("school.preview", wizard);
  EXPECT_EQ(preview["buttonLabel"], "Criar escola (4 turmas)");
  EXPECT_EQ(preview["classCount"], 4);
  EXPECT_EQ(preview["shifts"][0]["span"], "07:00 \u2013 09:45");
  EXPECT_EQ(preview["shifts"][1]["span"], nullptr);
  EXPECT_EQ(preview["shifts"][1]["startValid"], false);
  // Three periods on five days leave a capacity of 15 for the 32 needed.
  EXPECT_EQ(preview["grades"][6]["text"], "32 > 15 — escolha um turno com mais tempos ou ajuste depois");
}

TEST(SchoolDataApi, RefusesMalformedArguments) {
  json wizard = seventhGradeWizard();
  // Two days where six are expected.
  wizard["days"] = {true, false};
  EXPECT_EQ(failure("school.create", wizard), "Argumentos inválidos para school.create");
  wizard = seventhGradeWizard();
  wizard["template"] = "XX";
  EXPECT_EQ(failure("school.create", wizard), "Argumentos inválidos para school.create");
  wizard = seventhGradeWizard();
  wizard["grades"] = {{{"grade", 13}}};
  EXPECT_EQ(failure("school.preview", wizard), "Argumentos inválidos para school.preview");
  // Numbers are refused, not turned into text.
  EXPECT_EQ(failure("text.sort", {{"items", {1, 2}}}), "Argumentos inválidos para text.sort");
}

TEST(SchoolDataApi, TimesAndOrder) {
  EXPECT_EQ(ok("calendar.parseTime", {{"text", " 7:30 "}}), 450);
  EXPECT_EQ(ok("calendar.parseTime", {{"text", "24:00"}}), nullptr);
  EXPECT_EQ(ok("calendar.formatTime", {{"minutes", 1475}}), "24:35");
  // The big break is left out and counts as 0: 40 + 5 + 40 minutes after 18:00 is 19:25.
  const json preview = ok("calendar.periods", {{"shift", {{"start", "18:00"}, {"duration", 40}, {"gap", 5}, {"periods", 2}}}});
  EXPECT_EQ(preview["span"], "18:00 \u2013 19:25");
  EXPECT_EQ(ok("text.sort", {{"items", {"Sala 10", "Sala 2", "Átrio", "b"}}, {"numeric", true}}),
            json({"Átrio", "b", "Sala 2", "Sala 10"}));
  // Sends the fields without the "filter" wrapper, the other form that is accepted.
  EXPECT_EQ(ok("classes.describeFilter", {{"grade", 7}, {"gender", "F"}}), "7.ª classe · Turmas femininas");
}

}  // namespace
}  // namespace quorvel::api
