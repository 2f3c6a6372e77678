/*
 * Checks what the cache relies on, that validation reads nothing outside kValidatedSections, and
 * then that the cache agrees with a fresh validateDocument through a run of store edits. Both
 * tests use a school whose findings are not empty, so a lost or stale list shows up as a
 * difference.
 */
#include "core/edit/findings.h"

#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/timetable/test_school.h"

namespace quorvel {
namespace {

using testing::block;
using testing::testSchool;

// A school with findings of its own: a lesson without a teacher, a teacher over the weekly
// maximum.
SchoolDocument schoolWithFindings() {
  SchoolDocument doc = testSchool();
  doc.school.name = "Escola Secundária de Boane";
  doc.lessons[0].teacherId.reset();
  doc.rules.teacherMaxPerWeek = 8;
  doc.timetable = Timetable{};
  doc.timetable->placements = {block("8A-fis", 0, 0), block("8A-por", 1, 0, 2)};
  return doc;
}

// The sections outside kValidatedSections, changed as far as a file allows: blocks and
// pinned lessons of lessons that do not exist, repeated ids, blocks beyond the week.
TEST(ValidatedSections, FindingsDoNotDependOnTheOtherSections) {
  // The two sections left out are the ones edited below, the timetable and the pinned lessons. A
  // new section breaks this sum until someone decides where it belongs.
  EXPECT_EQ(kValidatedSections.size() + 2, static_cast<std::size_t>(kDocumentSectionCount))
      << "a new section: say whether validation reads it";
  const SchoolDocument base = schoolWithFindings();
  const std::vector<DataIssue> expected = validateDocument(base);
  // With an empty list the comparisons below could pass without proving anything.
  ASSERT_FALSE(expected.empty());
  const std::function<void(SchoolDocument&)> edits[] = {
      [](SchoolDocument& d) { d.timetable.reset(); },
      [](SchoolDocument& d) { d.timetable->placements.push_back(block("nenhuma", 9, 40, 3)); },
      [](SchoolDocument& d) { d.timetable->placements.push_back(d.timetable->placements.front()); },
      [](SchoolDocument& d) { d.timetable->unplaced.push_back({"8A-mat", 1, "Sem tempo."}); },
      [](SchoolDocument& d) { d.timetable->dataSignature = "ffffffff"; },
      [](SchoolDocument& d) { d.fixed.push_back({"f1", "nenhuma", 7, 99}); },
      [](SchoolDocument& d) {
        d.fixed.push_back({"f2", "8A-mat", 0, 0});
        d.fixed.push_back({"f2", "8A-mat", 0, 0});
      },
  };
  for (const auto& edit : edits) {
    // Every edit starts from a fresh copy. The first one drops the timetable, which the following
    // ones need to be there.
    SchoolDocument doc = base;
    edit(doc);
    EXPECT_EQ(validateDocument(doc), expected);
  }
}

TEST(FindingsCache, FollowsTheStoreExactly) {
  DocumentStore store;
  FindingsCache cache;
  EXPECT_TRUE(cache.of(store.current()).empty());
  // Taken before the school is opened, so the "open" step, which does nothing itself, is measured
  // against the empty state.
  const std::uint64_t empty = cache.generation();
  store.open(schoolWithFindings(), "/a.horario");

  struct Step {
    const char* name;
    std::function<void()> run;
    bool findingsChange;
  };
  // Wraps a change so that it runs later, in its step. The change is captured by copy because the
  // parameter is gone by then; the store is captured by reference.
  const auto update = [&](std::function<void(SchoolDocument&)> change) { return [&store, change] { store.update(change); }; };
  // The order matters. The first undo brings back the removed block, which changes no finding; the
  // second brings back the school's name, which does; the redo clears the name again.
  const Step steps[] = {
      {"open", [] {}, true},
      {"a block moved", update([](SchoolDocument& d) { d.timetable->placements[0].day = 3; }), false},
      {"a block locked", update([](SchoolDocument& d) { d.timetable->placements[1].locked = true; }), false},
      {"a lesson pinned", update([](SchoolDocument& d) { d.fixed.push_back({"f", "8B-mat", 0, 1}); }), false},
      {"a teacher renamed", update([](SchoolDocument& d) { d.teachers[0].name = "Ana Sitoe"; }), false},
      {"the school's name cleared", update([](SchoolDocument& d) { d.school.name = " "; }), true},
      {"a block removed", update([](SchoolDocument& d) { d.timetable->placements.pop_back(); }), false},
      {"undo", [&] { store.undo(); }, false},
      {"undo", [&] { store.undo(); }, true},
      {"redo", [&] { store.redo(); }, true},
      {"the teacher given back", update([](SchoolDocument& d) { d.lessons[0].teacherId = "ana"; }), true},
      {"close", [&] { store.close(); }, true},
  };
  std::uint64_t generation = empty;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.run();
    const std::vector<DataIssue>& findings = cache.of(store.current());
    // The list is checked against a full validation at every step, so a wrong answer fails even
    // when the generation moved as expected.
    EXPECT_EQ(findings, store.document() ? validateDocument(*store.document()) : std::vector<DataIssue>());
    EXPECT_EQ(cache.generation() != generation, step.findingsChange);
    generation = cache.generation();
    // The same address means the second call returned the cache's own list again.
    EXPECT_EQ(&cache.of(store.current()), &findings);
    EXPECT_EQ(cache.generation(), generation) << "asking again changes nothing";
  }
}

}  // namespace
}  // namespace quorvel
