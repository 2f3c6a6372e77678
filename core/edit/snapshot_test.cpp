/*
 * Checks three ways of giving the page its JSON picture of the document against plainer ones.
 * SnapshotWriter is compared with documentToJson after each change and undo, the raw handlers with
 * the replies of api::call, and the reported changes, once applied to a kept picture, with a full
 * snapshot. Except in the writer's own test, the calls act on one process-wide store, so these
 * tests close it before they start and again at the end to keep state from leaking between them.
 */
#include "core/edit/snapshot.h"

#include <string>

#include <gtest/gtest.h>

#include "core/model/validation.h"
#include "core/timetable/test_school.h"
#include "core/wasm/api.h"
#include "core/wasm/api_document.h"

namespace quorvel {
namespace {

using nlohmann::json;

SchoolDocument sample() {
  SchoolDocument doc;
  doc.school.name = "Escola Primária de Xipamanine";
  doc.school.logo = std::make_shared<const std::string>("data:image/png;base64,AAAA");
  doc.days = {{"Segunda-feira", true}, {"Terça-feira", true}, {"Quarta-feira", true},
              {"Quinta-feira", true}, {"Sexta-feira", true}, {"Sábado", false}};
  doc.shifts.push_back({"sh", "Manhã", "07:00", 45, 5, 6, 3, 20});
  doc.subjects.push_back({});
  doc.subjects[0].id = "s1";
  doc.subjects[0].name = "Matemática";
  doc.plan.columns.push_back({"c1", 1, "", "PCEP"});
  doc.plan.rows.push_back({"s1", {{"c1", 5}}});
  // The lesson names class k1, which is not in the document yet. Rooms, classes, teachers and
  // fixed lessons start empty, and the changes in the first test add the first record to each.
  doc.lessons.push_back({"l1", "k1", "s1", std::nullopt, std::nullopt, false});
  doc.timetable = Timetable{};
  doc.timetable->placements.push_back({"l1", 0, 0, 2, true, std::nullopt});
  return doc;
}

json expectedSnapshot(const DocumentStore& store) {
  return store.document() ? documentToJson(*store.document(), LogoInJson::kPlaceholder) : json();
}

TEST(SnapshotWriter, FollowsEveryKindOfChange) {
  DocumentStore store;
  SnapshotWriter writer;
  EXPECT_EQ(writer.text(store.current()), "null");
  store.open(sample(), "/a.horario");
  EXPECT_EQ(json::parse(writer.text(store.current())), expectedSnapshot(store));
  // This asks for the same version a second time, so the writer takes its early return and must
  // still give the whole text.
  EXPECT_EQ(json::parse(writer.text(store.current()))["school"]["logo"], "(logo)");
  const std::function<void(SchoolDocument&)> changes[] = {
      [](SchoolDocument& d) { d.school.name = "Outro nome"; },
      [](SchoolDocument& d) { d.school.logo.reset(); },
      [](SchoolDocument& d) { d.days[5].active = true; },
      [](SchoolDocument& d) { d.shifts[0].periods = 7; },
      [](SchoolDocument& d) { d.rooms.push_back({"r", "Laboratório", 2}); },
      [](SchoolDocument& d) { d.subjects[0].roomHours = 3; },
      [](SchoolDocument& d) { d.plan.rows[0].hours.emplace_back("c2", std::nullopt); },
      [](SchoolDocument& d) { d.classes.push_back({"k1", "1.ª A", 1, "", "X", "sh", "", std::nullopt}); },
      [](SchoolDocument& d) { d.teachers.push_back({"t", "AB", "Ana", "F", "", "", 20, std::nullopt, {}}); },
      [](SchoolDocument& d) { d.lessons[0].teacherId = "t"; },
      [](SchoolDocument& d) { d.fixed.push_back({"f", "l1", 1, 2}); },
      [](SchoolDocument& d) { d.rules.timeLimit = 90.5; },
      [](SchoolDocument& d) { d.timetable->placements[0].inRoom = false; },
      [](SchoolDocument& d) { d.timetable.reset(); },
      [](SchoolDocument& d) { d.timetableKey = false; },
      [](SchoolDocument& d) { d.version = 0; },
  };
  // One writer serves all changes, so each text mixes newly written sections with cached ones, and
  // a missed difference would show as an old value.
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    store.update(changes[i]);
    EXPECT_EQ(json::parse(writer.text(store.current())), expectedSnapshot(store)) << "change " << i;
  }
  // By now the timetable is gone and timetableKey is false, so the key itself must be missing.
  EXPECT_FALSE(json::parse(writer.text(store.current())).contains("timetable"));
  while (store.undo()) EXPECT_EQ(json::parse(writer.text(store.current())), expectedSnapshot(store));
  store.close();
  EXPECT_EQ(writer.text(store.current()), "null");
}

// The raw calls must answer exactly as the ordinary ones; only their speed differs.
class RawDocumentApi : public ::testing::Test {
 protected:
  void SetUp() override {
    api::registerRawDocumentApi(raw_);
    // The first comparisons of the test are made with nothing open.
    api::call("store.close", "{}");
  }
  void TearDown() override { api::call("store.close", "{}"); }

  // The reply api::call would give for a raw handler.
  std::string rawCall(const std::string& name, const std::string& args) {
    try {
      // A raw handler returns only the value as JSON text and refuses by throwing ApiFailure, so
      // the ok envelope is added here. Another exception, such as out_of_range for an unknown
      // name, passes through and fails the test.
      return json{{"ok", true}, {"value", json::parse(raw_.at(name)(args))}}.dump();
    } catch (const api::ApiFailure& failure) {
      return json{{"ok", false}, {"error", failure.message}}.dump();
    }
  }
  // Runs the ordinary call first and the raw one second on the same store, then compares the
  // parsed replies. A revision in the value is taken out of both, as the second open raises the
  // number; other replies, error messages included, must be equal as a whole.
  void expectSame(const std::string& name, const std::string& args) {
    std::string ordinary = api::call(name, args);
    std::string viaRaw = rawCall(name, args);
    if (name == "store.openText") api::call("store.close", "{}");  // both opened: compare states
    EXPECT_EQ(json::parse(viaRaw).value("ok", false), json::parse(ordinary).value("ok", false)) << name << args;
    if (json::parse(ordinary).contains("value") && json::parse(ordinary)["value"].is_object() &&
        json::parse(ordinary)["value"].contains("revision")) {
      // Revisions differ by design when both open the same text.
      auto a = json::parse(ordinary)["value"];
      auto b = json::parse(viaRaw)["value"];
      a.erase("revision");
      b.erase("revision");
      EXPECT_EQ(a, b) << name;
    } else {
      EXPECT_EQ(json::parse(viaRaw), json::parse(ordinary)) << name << args;
    }
  }

  api::RawHandlerTable raw_;
};

TEST_F(RawDocumentApi, AnswersAsTheOrdinaryCalls) {
  std::string text = serialiseDocument(sample());
  expectSame("store.snapshot", "{}");
  expectSame("store.serialise", "{}");
  expectSame("store.openText", json{{"text", text}, {"path", "/a.horario"}}.dump());
  expectSame("store.openText", json{{"text", text}, {"path", nullptr}}.dump());
  // From here the inputs get odd: broken JSON, a document with nothing but format and version, no
  // text, a path that is a number, and arguments that are an array. Both ways must accept or
  // refuse alike.
  expectSame("store.openText", json{{"text", "{"}, {"path", nullptr}}.dump());
  expectSame("store.openText", json{{"text", R"({"format":"quorvel","version":1})"}, {"path", nullptr}}.dump());
  expectSame("store.openText", json{{"path", nullptr}}.dump());
  expectSame("store.openText", json{{"text", text}, {"path", 3}}.dump());
  expectSame("store.openText", "[]");
  // expectSame closed the store after its last openText, so the document is opened again for the
  // calls that follow.
  api::call("store.openText", json{{"text", text}, {"path", "/a.horario"}}.dump());
  expectSame("store.snapshot", "{}");
  // The quotes inside the name test the escaping in the raw text; an unescaped one would make the
  // reply fail to parse.
  api::call("store.apply", R"({"action":{"type":"school.set","field":"name","value":"Nova \"escola\""}})");
  expectSame("store.snapshot", "{}");
  expectSame("store.serialise", "{}");
  api::call("store.undo", "{}");
  expectSame("store.snapshot", "{}");
  // After the undo the serialised text must equal the opened one character for character, not just
  // as parsed JSON.
  EXPECT_EQ(json::parse(rawCall("store.serialise", "{}"))["value"]["text"], text);
}


// What the page does with a patched section: runs of records replace parts of its copy.
json spliced(const json& before, const json& patch) {
  // Each run is [position, count, records], with the position counted in the old list. For
  // [a,b,c,d] and the run [1,2,[x]], a is copied, x is added, at moves from 1 to 3 and d is
  // copied, giving [a,x,d]. Runs must come in ascending order, as at only moves forward.
  json out = json::array();
  std::size_t at = 0;
  for (const json& run : patch.at("splices")) {
    while (at < run.at(0).get<std::size_t>()) out.push_back(before.at(at++));
    for (const json& record : run.at(2)) out.push_back(record);
    at += run.at(1).get<std::size_t>();
  }
  while (at < before.size()) out.push_back(before.at(at++));
  return out;
}

// A section other than the timetable is patched as one list of records. The timetable's own fields
// come whole in the patch and replace the old ones, so only its two lists draw on the earlier
// copy.
json patched(const json& before, const json& patch, const std::string& key) {
  if (key != "timetable") return spliced(before, patch);
  json out = patch.at("fields");
  out["placements"] = spliced(before.at("placements"), patch.at("placements"));
  out["unplaced"] = spliced(before.at("unplaced"), patch.at("unplaced"));
  return out;
}

// The page rebuilds its picture of the document from the sections that changed; the result
// must equal a full snapshot after every kind of step.
TEST(SnapshotChanges, SendOnlyWhatChangedAndAddUpToTheFullSnapshot) {
  // Each reply is relative to the state the previous one described, so none may be skipped when
  // building the picture.
  auto changes = [](bool full = false) {
    return json::parse(api::call("store.snapshotChanges", json{{"full", full}}.dump()))["value"];
  };
  auto snapshot = [] { return json::parse(api::call("store.snapshot", "{}"))["value"]; };
  api::call("store.close", "{}");
  EXPECT_TRUE(changes().is_null());

  api::call("store.openText", json{{"text", serialiseDocument(sample())}, {"path", nullptr}}.dump());
  json picture = changes();
  EXPECT_TRUE(picture["full"].get<bool>());
  picture = picture["changed"];
  EXPECT_EQ(picture, snapshot());

  struct Step {
    const char* call;
    const char* args;
    std::vector<std::string> changed;
  };
  // The school crosses whole, under "changed". Saving touches only the path and the dirty flag,
  // which are not in the snapshot, so no section is expected for it.
  const Step steps[] = {
      {"store.apply", R"({"action":{"type":"school.set","field":"name","value":"Outra"}})", {"school"}},
      {"store.markSaved", R"({"path":"/a.horario","revision":0})", {}},
      {"store.undo", "{}", {"school"}},
      {"store.redo", "{}", {"school"}},
  };
  for (const Step& step : steps) {
    api::call(step.call, step.args);
    json delta = changes();
    EXPECT_FALSE(delta["full"].get<bool>()) << step.call;
    std::vector<std::string> keys;
    // keys gathers names from both groups, so a section counts as changed whichever way it
    // crossed.
    for (auto& [key, value] : delta["changed"].items()) {
      keys.push_back(key);
      picture[key] = value;
    }
    for (auto& [key, patch] : delta["patched"].items()) {
      keys.push_back(key);
      picture[key] = patched(picture[key], patch, key);
    }
    for (const json& key : delta["removed"]) picture.erase(key.get<std::string>());
    EXPECT_EQ(keys, step.changed) << step.call;
    EXPECT_EQ(picture, snapshot()) << step.call;
  }

  // Asking for everything resends everything; a new school starts over.
  EXPECT_EQ(changes(true)["changed"], snapshot());
  api::call("store.close", "{}");
  EXPECT_TRUE(changes().is_null());
  api::call("store.openText", json{{"text", serialiseDocument(sample())}, {"path", nullptr}}.dump());
  // The first reply after an open is full without being asked for, as a picture of the earlier
  // school is no base for a patch.
  EXPECT_TRUE(changes()["full"].get<bool>());
  api::call("store.close", "{}");
}

// Timetable edits cross as patches of the placements, and leave the findings alone: the page
// asks for them again only when their generation moves.
TEST(SnapshotChanges, TimetableEditsArePatchesAndKeepTheFindingsGeneration) {
  SchoolDocument doc = testing::testSchool();
  doc.school.name = "Escola Secundária de Boane";
  doc.lessons[0].teacherId.reset();  // one finding to begin with
  doc.timetable = Timetable{};
  // The number pairs run from (0,0) to (4,0) and then from (0,1) to (3,1), so no two blocks share
  // one.
  for (int i = 0; i < 9; ++i) doc.timetable->placements.push_back(testing::block(doc.lessons[i].id, i % 5, i / 5));
  api::call("store.close", "{}");
  api::call("store.openText", json{{"text", serialiseDocument(doc)}, {"path", nullptr}}.dump());
  auto changes = [](bool full = false) {
    return json::parse(api::call("store.snapshotChanges", json{{"full", full}}.dump()))["value"];
  };
  auto findings = [] { return json::parse(api::call("validation.issues", "{}"))["value"]; };
  // The full reply is the base for the steps: it supplies both the first picture and the first
  // findings generation.
  json first = changes(true);
  json picture = first["changed"];
  ASSERT_EQ(findings().size(), 1u);

  struct Step {
    const char* name;
    const char* call;
    json args;
    const char* crossed;  // "changed", "patched" or nothing
    bool findingsMove;
  };
  // The steps run in sequence on one document, so the undo brings back the placement that the
  // remove took out, and that too must cross as a patch. Only giving a teacher and lowering the
  // weekly maximum are expected to move the findings generation.
  const Step steps[] = {
      {"lock", "store.apply", {{"action", {{"type", "timetable.toggleLock"}, {"key", "8A-fis|1|0"}}}}, "patched", false},
      {"remove", "store.apply", {{"action", {{"type", "timetable.remove"}, {"key", "8B-fis|4|0"}}}}, "patched", false},
      {"undo", "store.undo", json::object(), "patched", false},
      {"a teacher given", "store.apply",
       {{"action", {{"type", "lesson.set"}, {"id", "8A-mat"}, {"field", "teacherId"}, {"value", "ana"}}}}, "patched", true},
      {"the school renamed", "store.apply",
       {{"action", {{"type", "school.set"}, {"field", "name"}, {"value", "Escola de Matola"}}}}, "changed", false},
      {"a lower weekly maximum", "store.apply",
       {{"action", {{"type", "rules.set"}, {"field", "teacherMaxPerWeek"}, {"value", 8}}}}, "changed", true},
      {"saved", "store.markSaved", {{"path", "/a.horario"}, {"revision", 0}}, nullptr, false},
  };
  std::uint64_t generation = first["findings"].get<std::uint64_t>();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ASSERT_TRUE(json::parse(api::call(step.call, step.args.dump()))["ok"].get<bool>());
    json delta = changes();
    for (auto& [key, value] : delta["changed"].items()) picture[key] = value;
    for (auto& [key, patch] : delta["patched"].items()) picture[key] = patched(picture[key], patch, key);
    EXPECT_EQ(picture, json::parse(api::call("store.snapshot", "{}"))["value"]);
    if (step.crossed) {
      EXPECT_EQ(delta[step.crossed].size(), 1u);
    } else {
      EXPECT_TRUE(delta["changed"].empty() && delta["patched"].empty());
    }
    // Only a difference from the last generation counts, not its size, so the number is carried
    // forward after each step.
    EXPECT_EQ(delta["findings"].get<std::uint64_t>() != generation, step.findingsMove);
    generation = delta["findings"].get<std::uint64_t>();
    json expected = json::array();
    // A direct validation of the store's document supplies the expected messages, in order, after
    // each step, also where the generation stands still.
    for (const DataIssue& issue : validateDocument(*documentStore().document())) expected.push_back(issue.message);
    json got = json::array();
    for (const json& issue : findings()) got.push_back(issue["message"]);
    EXPECT_EQ(got, expected);
  }
  api::call("store.close", "{}");
}

}  // namespace
}  // namespace quorvel
