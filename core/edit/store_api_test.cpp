// The store and document calls, driven exactly as the interface drives them.
#include <string>

#include <gtest/gtest.h>

#include "core/model/ids.h"
#include "core/wasm/api.h"

namespace quorvel {
namespace {

using nlohmann::json;

// The smallest file the tests need: six days with Saturday inactive, a logo, and empty lists
// elsewhere. The extra "unknown" key sits outside the document's own keys, so the tests can show
// that opening tolerates it while the snapshot and the serialised text leave it out. There is no
// "timetable" key, which lets a test check that its absence is kept too.
const char* kFile = R"({"format":"quorvel","version":1,
"school":{"name":"Escola Básica de Mahotas","locality":"Maputo","country":"MZ","year":2026,
 "logo":"data:image/png;base64,iVBORw0KGgo=","primaryColor":"#3d1c06","accentColor":"#c9a25e",
 "genderSeparation":false,"genderSeparationFromGrade":7,"signatures":[]},
"days":[{"name":"Segunda-feira","active":true},{"name":"Terça-feira","active":true},
 {"name":"Quarta-feira","active":true},{"name":"Quinta-feira","active":true},
 {"name":"Sexta-feira","active":true},{"name":"Sábado","active":false}],
"shifts":[],"rooms":[],"subjects":[],"plan":{"columns":[],"rows":[]},"classes":[],"teachers":[],
"lessons":[],"fixed":[],
"rules":{"maxPerDayDefault":2,"teacherMaxPerDay":7,"teacherMaxPerWeek":24,"maxGapConsecutive":10,
 "timeLimit":60,"seed":1},"unknown":true})";

// Calls the API and returns the value, failing the test on an error reply.
json ok(const std::string& name, const json& args = json::object()) {
  // Arguments and reply both cross the API as JSON text, so a test covers the parsing and dumping
  // as well as the store's behaviour.
  json reply = json::parse(api::call(name, args.dump()));
  // EXPECT is used because gtest's ASSERT macros need a function returning void. After an error
  // reply the function still returns, and operator[] then yields a null value.
  EXPECT_TRUE(reply["ok"].get<bool>()) << name << ": " << reply.dump();
  return reply["value"];
}

// The counterpart of ok: it fails the test on a success reply and returns the message to compare.
// A reply without "error" gives an empty string.
std::string error(const std::string& name, const json& args = json::object()) {
  json reply = json::parse(api::call(name, args.dump()));
  EXPECT_FALSE(reply["ok"].get<bool>()) << name << ": " << reply.dump();
  return reply.value("error", "");
}

// Builds the arguments of store.apply, where the action is nested under its own "action" key.
json setName(const std::string& name) {
  return {{"action", {{"type", "school.set"}, {"field", "name"}, {"value", name}}}};
}

// The calls take no store handle, so all tests in the process share one store. Closing it on both
// sides of a test keeps a document or history from leaking into the next, and the first close also
// relies on closing an empty store being a success.
class StoreApi : public ::testing::Test {
 protected:
  void SetUp() override { ok("store.close"); }
  void TearDown() override { ok("store.close"); }
  // A null path is sent as JSON null, which opens the text as a new school with no file behind it.
  json open(const char* path) { return ok("store.openText", {{"text", kFile}, {"path", path ? json(path) : json()}}); }
};

TEST_F(StoreApi, StateOfAnEmptyStore) {
  json state = ok("store.state");
  EXPECT_EQ(state["open"], false);
  EXPECT_TRUE(state["path"].is_null());
  EXPECT_EQ(state["dirty"], false);
  EXPECT_EQ(state["canUndo"], false);
  EXPECT_EQ(state["canRedo"], false);
  EXPECT_EQ(state["undoCount"], 0);
  EXPECT_EQ(state["redoCount"], 0);
  // Only the type is checked, because closing does not reset the counter and its value depends on
  // the tests that ran before.
  EXPECT_TRUE(state["revision"].is_number_unsigned());
  // With nothing open, the reading calls succeed with null, but serialising is an error because
  // there is no text to give.
  EXPECT_TRUE(ok("store.snapshot").is_null());
  EXPECT_TRUE(ok("store.logo").is_null());
  EXPECT_EQ(error("store.serialise"), "Nenhuma escola aberta.");
}

TEST_F(StoreApi, OpensAFileAndReportsItsState) {
  json state = open("/home/ana/mahotas.horario");
  EXPECT_EQ(state["open"], true);
  EXPECT_EQ(state["path"], "/home/ana/mahotas.horario");
  EXPECT_EQ(state["dirty"], false);
  // The same text opened without a path is dirty at once, since it has not been saved anywhere.
  EXPECT_EQ(open(nullptr)["dirty"], true);
}

TEST_F(StoreApi, AFileThatFailsToParseLeavesTheStoreAsItWas) {
  open("/a.horario");
  json before = ok("store.state");
  // The first text is not JSON and the second is JSON without a school, so each reaches a
  // different stage of the check and gives a different message.
  EXPECT_EQ(error("store.openText", {{"text", "{oops"}, {"path", "/b.horario"}}),
            "O ficheiro está danificado ou não é um ficheiro do Quorvel.");
  EXPECT_EQ(error("store.openText", {{"text", R"({"format":"quorvel","version":1})"}, {"path", "/b.horario"}}),
            "O ficheiro tem dados inválidos (school: Invalid input: expected object, received undefined).");
  // Comparing the whole state covers the path, the dirty flag, the counts and the revision in one
  // go.
  EXPECT_EQ(ok("store.state"), before);
}

TEST_F(StoreApi, SnapshotHasTheFileKeysWithoutTheLogo) {
  open("/a.horario");
  json snapshot = ok("store.snapshot");
  EXPECT_EQ(snapshot["format"], "quorvel");
  EXPECT_EQ(snapshot["school"]["name"], "Escola Básica de Mahotas");
  // The snapshot carries a short placeholder, and the image text itself comes from store.logo.
  EXPECT_EQ(snapshot["school"]["logo"], "(logo)");
  EXPECT_EQ(snapshot["days"].size(), 6u);
  EXPECT_FALSE(snapshot.contains("unknown"));
  EXPECT_FALSE(snapshot.contains("timetable"));
  EXPECT_EQ(ok("store.logo"), "data:image/png;base64,iVBORw0KGgo=");
}

TEST_F(StoreApi, ApplyIsOneUndoStep) {
  open("/a.horario");
  json state = ok("store.apply", setName("Escola Nova"));
  EXPECT_EQ(state["dirty"], true);
  EXPECT_EQ(state["undoCount"], 1);
  EXPECT_EQ(ok("store.snapshot")["school"]["name"], "Escola Nova");
  state = ok("store.undo");
  EXPECT_EQ(state["undoCount"], 0);
  EXPECT_EQ(state["redoCount"], 1);
  EXPECT_EQ(ok("store.snapshot")["school"]["name"], "Escola Básica de Mahotas");
  state = ok("store.redo");
  EXPECT_EQ(state["canRedo"], false);
  EXPECT_EQ(ok("store.snapshot")["school"]["name"], "Escola Nova");
}

TEST_F(StoreApi, ARefusedActionIsAFailureAndRecordsNothing) {
  open("/a.horario");
  // These four cases separate the kinds of refusal: a value the action rejects, an unknown action
  // type, an action that is not an object, and a missing action. The last two name the call and
  // not an action.
  EXPECT_EQ(error("store.apply", setName(" ")), "Obrigatório");
  EXPECT_EQ(error("store.apply", {{"action", {{"type", "nada"}}}}), "Acção desconhecida: nada");
  EXPECT_EQ(error("store.apply", {{"action", "school.set"}}), "Argumentos inválidos para store.apply");
  EXPECT_EQ(error("store.apply", json::object()), "Argumentos inválidos para store.apply");
  json state = ok("store.state");
  EXPECT_EQ(state["undoCount"], 0);
  EXPECT_EQ(state["dirty"], false);
}

TEST_F(StoreApi, ApplyWithNothingOpenDoesNothing) {
  // An edit without a document is a success that returns the unchanged state, not an error.
  json state = ok("store.apply", setName("X"));
  EXPECT_EQ(state["open"], false);
  EXPECT_EQ(state["undoCount"], 0);
}

TEST_F(StoreApi, MarkSavedClearsDirtyOnlyForTheSavedRevision) {
  open(nullptr);
  json saved = ok("store.serialise");
  // This edit falls between taking the text and reporting the save, so the revision passed to
  // markSaved is already behind the store's. The path is taken over, but the document stays dirty.
  ok("store.apply", setName("Mudada durante a gravação"));
  json state = ok("store.markSaved", {{"path", "/novo.horario"}, {"revision", saved["revision"]}});
  EXPECT_EQ(state["path"], "/novo.horario");
  EXPECT_EQ(state["dirty"], true);
  saved = ok("store.serialise");
  state = ok("store.markSaved", {{"path", "/novo.horario"}, {"revision", saved["revision"]}});
  EXPECT_EQ(state["dirty"], false);
  EXPECT_EQ(state["canUndo"], true);
  EXPECT_EQ(ok("store.undo")["dirty"], true);
  // Over the API the revision is required, although the store's own markSaved can be called
  // without one.
  EXPECT_EQ(error("store.markSaved", {{"path", "/x"}}), "Argumentos inválidos para store.markSaved");
}

TEST_F(StoreApi, SerialiseGivesTheFileTextAndItsRevision) {
  json state = open("/a.horario");
  json saved = ok("store.serialise");
  // Serialising does not raise the revision, so the number returned identifies exactly the text
  // that was written.
  EXPECT_EQ(saved["revision"], state["revision"]);
  const std::string text = saved["text"];
  // rfind with position 0 tests for a prefix. It fixes the key order and the indent of one space
  // per level.
  EXPECT_EQ(text.rfind("{\n \"format\": \"quorvel\",\n \"version\": 1,\n \"school\": {\n  \"name\": ", 0), 0u);
  EXPECT_NE(text.find("\"logo\": \"data:image/png;base64,iVBORw0KGgo=\""), std::string::npos);
  EXPECT_EQ(text.find("unknown"), std::string::npos);
  // The text reopens as the same document.
  ok("store.openText", {{"text", text}, {"path", "/a.horario"}});
  EXPECT_EQ(ok("store.serialise")["text"], text);
}

TEST_F(StoreApi, RevisionGrowsAcrossOpenApplyUndoAndRedo) {
  // The values are read as 64-bit integers so that the comparisons below are numeric.
  auto revision = [](const json& state) { return state["revision"].get<std::uint64_t>(); };
  auto r0 = revision(open("/a.horario"));
  auto r1 = revision(ok("store.apply", setName("B")));
  auto r2 = revision(ok("store.undo"));
  auto r3 = revision(ok("store.redo"));
  // Opening the same file again still moves the revision on, so a late markSaved for the earlier
  // document cannot match the new one.
  auto r4 = revision(open("/a.horario"));
  EXPECT_LT(r0, r1);
  EXPECT_LT(r1, r2);
  EXPECT_LT(r2, r3);
  EXPECT_LT(r3, r4);
}

TEST_F(StoreApi, NewIdGivesFreshUuids) {
  json a = ok("document.newId");
  json b = ok("document.newId");
  ASSERT_TRUE(a.is_string());
  EXPECT_TRUE(isUuidV4(a.get<std::string>()));
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace quorvel
