// The timetable calls, driven as the timetable page and the class editor drive them.
#include <gtest/gtest.h>

#include "core/model/document_format.h"
#include "core/timetable/test_school.h"
#include "core/wasm/api.h"

namespace quorvel {
namespace {

using nlohmann::json;

// Sends the arguments as text and parses the reply, as a caller across the boundary would. It
// returns the whole reply, with ok and either value or error, so tests use it directly when they
// expect a call to fail.
json call(const std::string& name, const json& args = json::object()) {
  return json::parse(api::call(name, args.dump()));
}

// For calls that must succeed: it returns only the value. The check is an EXPECT because ASSERT
// needs a function returning void, so after a failure the test goes on with a null value and the
// printed reply shows the cause.
json ok(const std::string& name, const json& args = json::object()) {
  json reply = call(name, args);
  EXPECT_TRUE(reply["ok"].get<bool>()) << name << ": " << reply.dump();
  return reply["value"];
}

// The api calls work on one open document that outlives a single test, so each test opens the test
// school afresh and closes it again. That is what lets tests count on an undoCount of 0 at the
// start.
class TimetableApi : public ::testing::Test {
 protected:
  void SetUp() override {
    // The school goes in as serialised text, so every test also passes through the document
    // format.
    ok("store.openText", {{"text", serialiseDocument(testing::testSchool())}, {"path", nullptr}});
  }
  void TearDown() override { ok("store.close"); }
};

// Two placements for class 8A: Maths on day 0, period 0, unlocked, and Physics on day 1, period 2,
// fixed and in its special room. Many expected keys and positions below derive from these two.
const char* kComplete = R"({"status":"complete","stats":{"engine":"cpsat","seconds":1.5},
  "placements":[{"lesson":"8A-mat","day":0,"period":0,"length":1,"fixed":false,"room":false},
                {"lesson":"8A-fis","day":1,"period":2,"length":1,"fixed":true,"room":true}]})";

TEST_F(TimetableApi, ProblemTextAndSignatureOfTheOpenSchool) {
  const json text = ok("timetable.problem", {{"keepLocked", false}});
  ASSERT_TRUE(text.is_string());
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(text.get<std::string>().rfind(R"({"days":["Segunda-feira",)", 0), 0u);
  EXPECT_EQ(ok("timetable.signature").get<std::string>().size(), 8u);
}

TEST_F(TimetableApi, ImportStoresAnAcceptedResultInOneUndoStep) {
  ok("timetable.problem", json::object());
  const json before = ok("store.state");
  const json stored = ok("timetable.import", {{"resultText", kComplete}});
  EXPECT_EQ(stored["outcome"], "stored");
  EXPECT_EQ(stored["warnings"], json::array());
  // Storing the whole result counts as a single step, however many placements it brings.
  EXPECT_EQ(stored["state"]["undoCount"], before["undoCount"].get<int>() + 1);
  const json snapshot = ok("store.snapshot");
  EXPECT_EQ(snapshot["timetable"]["placements"].size(), 2u);
  // The solver's "fixed" is stored as "locked", which is why the later attempt to remove this
  // lesson is refused.
  EXPECT_EQ(snapshot["timetable"]["placements"][1]["locked"], true);
  const json summary = ok("timetable.summary");
  EXPECT_FALSE(summary["stale"].get<bool>());
  EXPECT_TRUE(summary["conflicts"].empty());
  EXPECT_EQ(summary["totals"]["placed"], 2);
  EXPECT_EQ(summary["lockedCount"], 1);

  // An edit is one more step and marks the timetable as edited; a refusal records nothing.
  const json moved = ok("timetable.edit", {{"action", {{"type", "timetable.move"}, {"key", "8A-mat|0|0"}, {"day", 2}, {"period", 3}}}});
  EXPECT_TRUE(moved["ok"].get<bool>());
  EXPECT_EQ(ok("store.snapshot")["timetable"]["edited"], true);
  const json locked = ok("timetable.edit", {{"action", {{"type", "timetable.remove"}, {"key", "8A-fis|1|2"}}}});
  // The call itself succeeds here, so the ok helper passes; the refusal is in the value's own ok,
  // with its reason beside it.
  EXPECT_FALSE(locked["ok"].get<bool>());
  EXPECT_EQ(locked["reason"], "A aula está trancada. Destranque-a primeiro.");
  EXPECT_EQ(locked["state"]["undoCount"], moved["state"]["undoCount"]);

  // The key has changed with the move: Maths now sits on day 2, period 3, and the old key
  // "8A-mat|0|0" no longer names it.
  const json map = ok("timetable.candidates", {{"item", {{"key", "8A-mat|2|3"}, {"lessonId", "8A-mat"}, {"length", 1}}}});
  // One entry for each slot of the week: 5 days times 6 periods.
  EXPECT_EQ(map.size(), 30u);
  // Slot "1|2" holds the locked Physics lesson. Slot "0|0" is allowed because Maths left it in the
  // move above.
  EXPECT_EQ(map["1|2"]["reason"], "O destino tem uma aula trancada.");
  EXPECT_TRUE(map["0|0"]["ok"].get<bool>());

  // One undo takes back the move but not the import, so the placement still exists and is on day 0
  // again.
  ok("store.undo");
  EXPECT_EQ(ok("store.snapshot")["timetable"]["placements"][0]["day"], 0);
}

TEST_F(TimetableApi, TheStoreAppliesTimetableEditsAsOrdinaryActions) {
  ok("timetable.problem", json::object());
  ok("timetable.import", {{"resultText", kComplete}});
  // Read after the import, so the comparisons below count only the edits.
  const int steps = ok("store.state")["undoCount"].get<int>();

  // The same edit through the store's one entry point for actions: one step, same effect.
  const json moved = call("store.apply", {{"action", {{"type", "timetable.move"}, {"key", "8A-mat|0|0"}, {"day", 2}, {"period", 3}}}});
  ASSERT_TRUE(moved["ok"].get<bool>()) << moved.dump();
  EXPECT_EQ(moved["value"]["undoCount"], steps + 1);
  EXPECT_EQ(ok("store.snapshot")["timetable"]["placements"][0]["day"], 2);

  // A refusal comes back with its reason and records nothing.
  const json refused = call("store.apply", {{"action", {{"type", "timetable.remove"}, {"key", "8A-fis|1|2"}}}});
  EXPECT_FALSE(refused["ok"].get<bool>());
  // Through the store a refusal fails the call itself, and the sentence that timetable.edit gives
  // as a reason arrives as the error.
  EXPECT_EQ(refused["error"], "A aula está trancada. Destranque-a primeiro.");
  EXPECT_EQ(ok("store.state")["undoCount"], steps + 1);
}

TEST_F(TimetableApi, ImportRefusesErrorsAndConflictsWithoutTouchingTheDocument) {
  const json error = ok("timetable.import", {{"resultText", R"({"status":"error","issues":[
      {"level":"warning","message":"a"},{"level":"error","message":"Sem professores."}]})"}});
  EXPECT_EQ(error["outcome"], "error");
  // Only the issue of level error is handed on; the warning "a" is dropped.
  EXPECT_EQ(error["messages"], json::array({"Sem professores."}));

  // Two faults on purpose: Maths and Physics of 8A share one slot, and day 7 does not exist in a
  // week of five days.
  const json rejected = ok("timetable.import", {{"resultText", R"({"status":"complete","placements":[
      {"lesson":"8A-mat","day":0,"period":0,"length":1},{"lesson":"8A-fis","day":0,"period":0,"length":1},
      {"lesson":"8A-por","day":7,"period":0,"length":1}]})"}});
  EXPECT_EQ(rejected["outcome"], "rejected");
  // The message gives the number of problems but quotes only the first; the full list is in
  // conflicts.
  EXPECT_EQ(rejected["message"],
            "A verificação encontrou 2 problema(s): A turma 8A tem duas aulas no mesmo tempo (Segunda-feira, 1.º tempo).");
  EXPECT_EQ(rejected["conflicts"][1]["code"], "day");
  // A rejected result leaves no step to undo, so the count is still that of the freshly opened
  // school.
  EXPECT_EQ(ok("store.state")["undoCount"], 0);

  // The page's import refuses what the school file could not hold, as the command line does.
  const json unstorable = ok("timetable.import", {{"resultText", R"({"status":"partial","placements":[
      {"lesson":"8A-mat","day":0,"period":0,"length":0}]})"}});
  // A block of length 0 is refused for its form, and the message names the exact member at fault.
  EXPECT_EQ(unstorable["outcome"], "rejected");
  EXPECT_EQ(unstorable["message"],
            "O resultado do motor de cálculo tem dados inválidos (placements.0.length: Too small: expected number to "
            "be >=1).");
  // No clash was found, yet conflicts is present as an empty list, so the page can read it for any
  // rejected result.
  EXPECT_EQ(unstorable["conflicts"], json::array());
  EXPECT_EQ(ok("store.state")["undoCount"], 0);

  // Text that is not JSON fails the call, whereas a readable but unacceptable result succeeds and
  // says so in its outcome.
  const json notJson = call("timetable.import", {{"resultText", "{"}});
  EXPECT_FALSE(notJson["ok"].get<bool>());
}

TEST_F(TimetableApi, AStoredResultHandsBackTheSolversWarningsOnly) {
  ok("timetable.problem", json::object());
  const json stored = ok("timetable.import", {{"resultText", R"({"status":"complete","stats":{"engine":"cpsat","seconds":1},
    "issues":[{"level":"warning","message":"Física na turma 8.ª A: 1 tempo(s) fora da Laboratório, que está cheia."},
              {"level":"info","message":"nota"}],
    "placements":[{"lesson":"8A-mat","day":0,"period":0,"length":1,"fixed":false,"room":false},
                  {"lesson":"8A-fis","day":1,"period":2,"length":1,"fixed":false,"room":false}]})"}});
  EXPECT_EQ(stored["outcome"], "stored");
  // The comparison is with the whole list, so the issue of level info must not appear in it.
  EXPECT_EQ(stored["warnings"], json::array({"Física na turma 8.ª A: 1 tempo(s) fora da Laboratório, que está cheia."}));
}

TEST_F(TimetableApi, TheRunKeepsTheDocumentItStartedFrom) {
  ok("timetable.problem", json::object());
  // The school is edited between the start of the run and its import, as a user may do while the
  // solver works.
  ok("store.apply", {{"action", {{"type", "school.set"}, {"field", "name"}, {"value", "Outra"}}}});
  EXPECT_EQ(ok("timetable.import", {{"resultText", kComplete}})["outcome"], "stored");
  // School identity is not part of the signature; the timetable is fresh.
  EXPECT_FALSE(ok("timetable.summary")["stale"].get<bool>());
  // The import adds the timetable to the current document and does not put back the one the run
  // started from, or the new name would be lost.
  EXPECT_EQ(ok("store.snapshot")["school"]["name"], "Outra");
}

TEST_F(TimetableApi, QueriesAndProgress) {
  ok("timetable.import", {{"resultText", kComplete}});
  const json rooms = ok("reports.rooms");
  EXPECT_EQ(rooms[0]["id"], "lab");
  // The slot where kComplete puts the Physics lesson of 8A: day 1, period 2.
  const json slot = {{"day", 1}, {"shiftId", "m"}, {"period", 2}};
  // The room is passed back whole, just as reports.rooms returned it.
  const json inLab = ok("reports.roomOccupants", {{"room", rooms[0]}, {"slot", slot}});
  ASSERT_EQ(inLab.size(), 1u);
  EXPECT_EQ(inLab[0]["classId"], "8A");
  EXPECT_EQ(ok("reports.subjectOccupants", {{"subjectId", "fis"}, {"slot", slot}}).size(), 1u);
  // Ana is left out as the absent teacher, though she has no lesson in this slot.
  const json free = ok("reports.freeTeachers", {{"slot", slot}, {"absentTeacherId", "ana"}});
  ASSERT_EQ(free.size(), 1u);  // rui teaches then; eva is free
  EXPECT_EQ(free[0]["teacherId"], "eva");

  // The progress is kept by the caller: each answer is passed in as the state for the next line.
  const json state = ok("timetable.progress", {{"state", json::object()}, {"line", R"({"phase":"heuristic","attempt":2})"}});
  const json next = ok("timetable.progress", {{"state", state}, {"line", R"({"phase":"cpsat","solutions":3})"}});
  // The second line replaces the phase and adds solutions, while attempt 2 survives from the first
  // because that line does not mention it.
  EXPECT_EQ(next, json({{"phase", "cpsat"}, {"attempt", 2}, {"solutions", 3}}));
}

TEST_F(TimetableApi, TwoNamedRunsEachImportAgainstTheirOwnStart) {
  // The run name ties an import to the start it belongs to.
  ok("timetable.problem", {{"run", "1"}});
  ok("store.apply", {{"action", {{"type", "school.set"}, {"field", "name"}, {"value", "Outra"}}}});
  // A second start while the first runs: its document must not replace the first one's.
  ok("timetable.problem", {{"run", "2"}});
  const json first = ok("timetable.import", {{"resultText", kComplete}, {"run", "1"}});
  EXPECT_EQ(first["outcome"], "stored");
  // An import uses up its run's start, so the same name cannot be imported twice without starting
  // again.
  const json again = call("timetable.import", {{"resultText", kComplete}, {"run", "1"}});
  EXPECT_FALSE(again["ok"].get<bool>());
  EXPECT_EQ(again["error"], "O cálculo deste resultado não foi iniciado nesta sessão.");
  // A run name must be text; the number 3 is refused.
  EXPECT_FALSE(call("timetable.problem", {{"run", 3}})["ok"].get<bool>());
}

TEST_F(TimetableApi, SummaryCountsWhatIsStillMissingAndKeepsOnlyItsReasons) {
  // Only one Maths period of 8A is placed. Each of the two unplaced entries has its own message,
  // which should become a reason in the summary.
  ok("timetable.import", {{"resultText", R"({"status":"partial","stats":{"engine":"heuristic","seconds":2},
      "placements":[{"lesson":"8A-mat","day":0,"period":0,"length":1}],
      "unplaced":[{"lesson":"8A-mat","length":1,"message":"Falta tempo para Matemática."},
                  {"lesson":"8B-mat","length":1,"message":"A professora Ana está cheia."}]})"}});
  const json before = ok("timetable.summary");
  ASSERT_EQ(before["reasons"].size(), 2u) << before.dump();
  // 8A: mat 3 + por 4 + fis 3; 8B and 8C: 11 each.
  EXPECT_EQ(before["missingPeriods"], 10 + 11 + 11);

  // Placing all of 8B-mat by hand takes its reason away.
  for (int day = 0; day < 4; ++day) {
    // One period on each of four days, in the last of the six periods, where nothing else has been
    // placed.
    const json placed = ok("timetable.edit", {{"action", {{"type", "timetable.place"}, {"lessonId", "8B-mat"},
                                                          {"length", 1}, {"day", day}, {"period", 5}}}});
    // Stops at the first refused placement, since the counts below hold only if all four were
    // made.
    ASSERT_TRUE(placed["ok"].get<bool>()) << placed.dump();
  }
  const json after = ok("timetable.summary");
  // 8B needed 11 and got 4, so it now misses 7; the other two classes are unchanged.
  EXPECT_EQ(after["missingPeriods"], 10 + 7 + 11);
  // The reason for 8A-mat stays, because three of its periods are still missing.
  ASSERT_EQ(after["reasons"].size(), 1u);
}

TEST_F(TimetableApi, ThePageDrawsTheClassEditorAndTheProgressFromTheCore) {
  ok("timetable.import", {{"resultText", kComplete}});
  const json classes = ok("timetable.classes");
  ASSERT_EQ(classes.size(), 3u);
  // Compares the whole object, so an extra member would fail the test as well.
  EXPECT_EQ(classes[0], json({{"id", "8A"}, {"name", "8A"}}));

  const json view = ok("timetable.classEditor", {{"classId", "8A"}});
  EXPECT_TRUE(view["found"].get<bool>());
  EXPECT_EQ(view["days"].size(), 5u);
  // Labels count from one while positions count from zero, so the entry at 1 is the second period.
  EXPECT_EQ(view["periods"][1]["label"], "2.º tempo");
  ASSERT_EQ(view["blocks"].size(), 2u);
  EXPECT_EQ(view["blocks"][1]["key"], "8A-fis|1|2");
  EXPECT_TRUE(view["blocks"][1]["locked"].get<bool>());
  // Four weekly periods of Maths with one placed leave three, and the chip says so.
  EXPECT_EQ(view["chips"][0]["text"], "MAT · ANA · faltam 3");
  // An unknown class gives an answer with found false, while leaving the argument out fails the
  // call.
  EXPECT_FALSE(ok("timetable.classEditor", {{"classId", "nada"}})["found"].get<bool>());
  EXPECT_FALSE(call("timetable.classEditor", json::object())["ok"].get<bool>());

  // Zero blocks left is a reported figure and must appear in the sentence, not be treated as
  // missing.
  EXPECT_EQ(ok("timetable.progressText", {{"state", {{"phase", "heuristic"}, {"unplaced", 0}}}}),
            "A construir o horário, 0 bloco(s) por colocar");
  EXPECT_EQ(ok("timetable.progressText", json::object()), "A preparar os dados…");
}

TEST_F(TimetableApi, TheViewsAnswerFromTheStoredTimetable) {
  ok("timetable.import", {{"resultText", kComplete}});
  const json teacher = ok("views.teacher", {{"teacherId", "rui"}});
  // Rui's only stored lesson is the Physics one, a single period.
  EXPECT_EQ(teacher["weekly"], 1);
  // Row 2 is the period and column 1 the day, matching the placement in kComplete.
  EXPECT_EQ(teacher["tables"][0]["cells"][2][1]["tags"][0]["bottom"], "8A");

  // The board's cells point into its list of distinct looks; 0 is a blank cell.
  const json board = ok("views.board");
  EXPECT_EQ(board["columns"], 6);
  const json& cells = board["rows"][0]["cells"];
  ASSERT_GT(cells[0].get<int>(), 0);
  // Numbers in cells start at 1 for the first look, hence the minus one.
  EXPECT_EQ(board["kinds"][cells[0].get<int>() - 1]["t"], "MAT");
  EXPECT_EQ(cells[1], 0);
  // Asks with contains because the board is const, and reading a missing member of a const object
  // is not allowed.
  EXPECT_FALSE(board["rows"][0].contains("marks"));

  // No class is in grade 9, so the filter matches nothing. The options still show grade 8, as they
  // are built from the whole school and not from the filtered classes.
  const json groups = ok("views.groups", {{"filter", {{"grade", 9}}}});
  EXPECT_TRUE(groups["classIds"].empty());
  EXPECT_EQ(groups["options"]["grades"][0]["label"], "8.ª");
  EXPECT_FALSE(groups["options"]["genders"].get<bool>());
  // An empty filter lets all three classes through, and each has a card.
  const json cards = ok("views.groups", {{"filter", json::object()}, {"cards", true}});
  EXPECT_EQ(cards["cards"].size(), 3u);

  const json room = ok("views.room", {{"roomId", "lab"}});
  EXPECT_TRUE(room["special"].get<bool>());
  // A class's usual room has an id made from its name, unlike the special room's plain "lab".
  EXPECT_EQ(ok("reports.rooms")[1]["id"], "sala:Sala 8A");
  const json free = ok("views.freeRooms", {{"day", 1}, {"shiftId", "m"}});
  EXPECT_EQ(free["rows"][2]["label"], "3.º 08:40");
  // Row 2 is the third period and cell 0 is the first room, where Physics of 8A takes place that
  // day.
  EXPECT_EQ(free["rows"][2]["cells"][0]["names"], json::array({"8A"}));
  const json subs = ok("views.substitutions", {{"teacherId", "rui"}, {"day", 1}});
  ASSERT_EQ(subs.size(), 1u);
  // Period 2 counts from zero, so the heading calls it the third, and the length of one period
  // gives the times.
  EXPECT_EQ(subs[0]["heading"], "Manhã, 3.º tempo (08:40–09:25) — 8A, Física");
  // Without a day the call fails; no default day is assumed.
  EXPECT_FALSE(call("views.freeRooms", {{"shiftId", "m"}})["ok"].get<bool>());
}

TEST_F(TimetableApi, TheBoardListsEachLookOnceAndMarksItsConflicts) {
  SchoolDocument doc = testing::testSchool();
  doc.shifts[1].periods = 7;  // the board gets seven columns; the morning's seventh is outside
  doc.timetable = Timetable{};
  // The placements are written straight into the document because an import would reject the clash
  // between Maths and Physics of 8A that this test needs.
  doc.timetable->placements = {testing::block("8A-mat", 0, 0), testing::block("8A-fis", 0, 0),
                               testing::block("8B-mat", 1, 0), testing::block("8B-mat", 2, 0)};
  // Replaces the school opened in SetUp with the altered one.
  ok("store.openText", {{"text", serialiseDocument(doc)}, {"path", nullptr}});
  const json board = ok("views.board");
  ASSERT_EQ(board["columns"], 7);
  const json& kinds = board["kinds"];
  ASSERT_EQ(kinds.size(), 2u);  // 8A's Physics over its Maths, and 8B's Maths twice
  const json& a = board["rows"][0];
  // Two lessons clash, but they share one cell, so only position 0 is marked.
  EXPECT_EQ(a["marks"], json::array({0}));
  const json& clash = kinds[a["cells"][0].get<int>() - 1];
  EXPECT_EQ(clash["t"], "⚠ FIS");
  EXPECT_EQ(clash["h"], "Física — Rui Mate");
  // Position 6 is the seventh period of the first day, which the morning shift does not have.
  EXPECT_EQ(a["cells"][6], -1);
  const json& b = board["rows"][1];
  EXPECT_FALSE(b.contains("marks"));
  // With seven columns, period 0 of day 1 is cell 7 and of day 2 is cell 14. Both show the same
  // lesson, so they carry the same number.
  EXPECT_EQ(b["cells"][7], b["cells"][14]);
  EXPECT_EQ(kinds[b["cells"][7].get<int>() - 1]["c"], "#111111");
  EXPECT_EQ(board["rows"][2]["cells"][6], 0);  // 8C's afternoon has a seventh period
}

}  // namespace
}  // namespace quorvel
