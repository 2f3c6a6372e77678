/*
 * Drives DocumentStore directly with document values, without going through the JSON calls. Each
 * test has a store of its own, opens a document built by named, edits it through rename and reads
 * it back through nameOf, so the school's name tells which version is current. The tests follow
 * three things that move together: the undo and redo history, the dirty flag and the revision.
 * Opening starts a fresh history, an edit adds a version and drops the undone ones, and a save
 * clears the dirty flag only when it concerns the current revision.
 */
#include "core/edit/store.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The logo is a shared pointer so that tests can compare addresses, and the six days exist so that
// days[0] can be edited.
SchoolDocument named(const std::string& name) {
  SchoolDocument doc;
  doc.school.name = name;
  doc.school.logo = std::make_shared<const std::string>("data:image/png;base64,AAAA");
  doc.days.resize(6);
  return doc;
}

// Every call is one update and therefore one undo step, which the counts in the tests rely on.
void rename(DocumentStore& store, const std::string& name) {
  store.update([&](SchoolDocument& d) { d.school.name = name; });
}

std::string nameOf(const DocumentStore& store) { return store.document()->school.name; }

TEST(DocumentStore, StartsEmptyAndIgnoresEditsWithoutADocument) {
  DocumentStore store;
  EXPECT_FALSE(store.isOpen());
  bool called = false;
  // The flag proves that the callback is not run at all, since there is no document to hand to it.
  store.update([&](SchoolDocument&) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_FALSE(store.undo());
  EXPECT_FALSE(store.redo());
  // With nothing open, reporting a save does not set a path either.
  store.markSaved("/tmp/a.horario");
  EXPECT_FALSE(store.path().has_value());
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(store.revision(), 0u);
}

TEST(DocumentStore, OpenSetsDirtyOnlyForANewSchool) {
  DocumentStore store;
  store.open(named("A"), std::nullopt);
  EXPECT_TRUE(store.dirty());
  EXPECT_FALSE(store.path().has_value());
  store.open(named("B"), "/home/ana/b.horario");
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(store.path(), std::optional<std::string>("/home/ana/b.horario"));
  EXPECT_EQ(nameOf(store), "B");
}

TEST(DocumentStore, OpenAndCloseEmptyTheHistory) {
  DocumentStore store;
  store.open(named("A"), "/a.horario");
  rename(store, "A2");
  ASSERT_TRUE(store.undo());
  ASSERT_TRUE(store.canRedo());
  // The undo left one redo step; this edit drops it and leaves one undo step for the next open to
  // empty.
  rename(store, "A3");
  store.open(named("B"), "/b.horario");
  EXPECT_EQ(store.undoCount(), 0u);
  EXPECT_EQ(store.redoCount(), 0u);
  rename(store, "B2");
  // Leaves one redo step behind, so that close has something to drop.
  store.undo();
  store.close();
  EXPECT_FALSE(store.isOpen());
  EXPECT_FALSE(store.path().has_value());
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(store.undoCount(), 0u);
  EXPECT_EQ(store.redoCount(), 0u);
  EXPECT_FALSE(store.canUndo());
}

TEST(DocumentStore, UpdateRecordsAStepEvenWhenNothingChanges) {
  DocumentStore store;
  store.open(named("A"), "/a.horario");
  // The store does not compare versions: an update that changes nothing still counts as an edit.
  store.update([](SchoolDocument&) {});
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(store.undoCount(), 1u);
}

TEST(DocumentStore, UndoAndRedoWalkTheVersions) {
  DocumentStore store;
  store.open(named("v0"), "/a.horario");
  rename(store, "v1");
  rename(store, "v2");
  ASSERT_TRUE(store.undo());
  EXPECT_EQ(nameOf(store), "v1");
  ASSERT_TRUE(store.undo());
  EXPECT_EQ(nameOf(store), "v0");
  // At the oldest version undo returns false and leaves the history alone, so both redo steps are
  // still there.
  EXPECT_FALSE(store.undo());
  EXPECT_EQ(store.redoCount(), 2u);
  ASSERT_TRUE(store.redo());
  EXPECT_EQ(nameOf(store), "v1");
  ASSERT_TRUE(store.redo());
  EXPECT_EQ(nameOf(store), "v2");
  EXPECT_FALSE(store.redo());
}

TEST(DocumentStore, UpdateAfterUndoDropsTheUndoneVersions) {
  DocumentStore store;
  store.open(named("v0"), "/a.horario");
  rename(store, "v1");
  rename(store, "v2");
  store.undo();
  store.undo();
  // Editing from v0 starts a new branch: v1 and v2 are dropped, and the one undo step leads back
  // to v0.
  rename(store, "w1");
  EXPECT_FALSE(store.canRedo());
  EXPECT_EQ(store.undoCount(), 1u);
  store.undo();
  EXPECT_EQ(nameOf(store), "v0");
  store.redo();
  EXPECT_EQ(nameOf(store), "w1");
}

TEST(DocumentStore, KeepsAtMostOneHundredUndoSteps) {
  DocumentStore store;
  store.open(named("0"), "/a.horario");
  // Opening and 101 edits make 102 versions, "0" to "101". The current one plus 100 undo steps
  // make 101, so the oldest is lost and walking back stops at "1".
  for (int i = 1; i <= 101; ++i) rename(store, std::to_string(i));
  EXPECT_EQ(store.undoCount(), 100u);
  int undone = 0;
  while (store.undo()) ++undone;
  EXPECT_EQ(undone, 100);
  EXPECT_EQ(nameOf(store), "1");  // version 0 is out of reach
  EXPECT_EQ(store.redoCount(), 100u);
  // The limit loses nothing on the way forward: all 100 undone versions can be reached again.
  while (store.redo()) {
  }
  EXPECT_EQ(nameOf(store), "101");
}

TEST(DocumentStore, UndoAndRedoAlwaysMakeTheDocumentDirty) {
  DocumentStore store;
  store.open(named("v0"), "/a.horario");
  rename(store, "v1");
  // Without a revision, markSaved takes the current version as the saved one.
  store.markSaved("/a.horario");
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(store.canUndo());  // saving keeps the history
  store.undo();
  EXPECT_TRUE(store.dirty());
  store.redo();  // back to the saved version, still dirty
  EXPECT_TRUE(store.dirty());
}

TEST(DocumentStore, AChangeDuringASaveKeepsTheDocumentDirty) {
  DocumentStore store;
  store.open(named("v0"), std::nullopt);
  // Taken before the edit, as a host would do when it starts writing. The later markSaved carries
  // this older number, so it records the path but leaves the document dirty.
  auto saving = store.revision();
  rename(store, "v1");  // typed while the host was writing
  store.markSaved("/novo.horario", saving);
  EXPECT_EQ(store.path(), std::optional<std::string>("/novo.horario"));
  EXPECT_TRUE(store.dirty());
  store.markSaved("/novo.horario", store.revision());
  EXPECT_FALSE(store.dirty());
}

TEST(DocumentStore, RevisionGrowsOnEveryOpenUpdateUndoAndRedo) {
  DocumentStore store;
  std::uint64_t last = store.revision();
  // Each call compares with the revision seen by the previous call and then moves that mark, so it
  // covers only the steps in between.
  auto grew = [&] {
    bool more = store.revision() > last;
    last = store.revision();
    return more;
  };
  store.open(named("a"), std::nullopt);
  EXPECT_TRUE(grew());
  rename(store, "b");
  EXPECT_TRUE(grew());
  store.undo();
  EXPECT_TRUE(grew());
  store.redo();
  EXPECT_TRUE(grew());
  store.undo();
  store.close();
  store.open(named("c"), std::nullopt);
  EXPECT_TRUE(grew());  // a new document never reuses a revision of an old one
  // The new document has no history, so this undo fails, and a failed undo must not move the
  // revision.
  EXPECT_FALSE(store.undo());
  EXPECT_FALSE(grew());
}

TEST(DocumentStore, ARefusedChangeRecordsNothing) {
  DocumentStore store;
  store.open(named("v0"), "/a.horario");
  auto revision = store.revision();
  // The callback refuses by returning a message. It changes the name first to show that a
  // half-made change is thrown away with the refusal.
  auto refusal = store.tryUpdate([](SchoolDocument& d) -> std::optional<std::string> {
    d.school.name = "half done";
    return "Não pode ser.";
  });
  EXPECT_EQ(refusal, std::optional<std::string>("Não pode ser."));
  EXPECT_EQ(nameOf(store), "v0");
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(store.undoCount(), 0u);
  EXPECT_EQ(store.revision(), revision);
}

TEST(DocumentStore, VersionsAreIndependentButShareTheLogo) {
  DocumentStore store;
  store.open(named("v0"), "/a.horario");
  // Holds on to the version from before the edit, so the test can check that later edits do not
  // reach it.
  auto first = store.current();
  store.update([](SchoolDocument& d) {
    d.school.name = "v1";
    d.days[0].name = "Segunda";
    d.lessons.push_back({});
  });
  EXPECT_EQ(first->school.name, "v0");
  EXPECT_EQ(first->days[0].name, "");
  EXPECT_TRUE(first->lessons.empty());
  // Addresses are compared, not texts: a new version points to the same logo instead of copying
  // what may be a large string.
  EXPECT_EQ(store.document()->school.logo.get(), first->school.logo.get());
  store.undo();  // the version rebuilt from the history shares the logo too
  EXPECT_EQ(store.document()->school.logo.get(), first->school.logo.get());
  store.redo();
  // The logo is replaced by a new pointer, because the text behind the old one is const and shared
  // with earlier versions.
  store.update([](SchoolDocument& d) { d.school.logo = std::make_shared<const std::string>("data:,x"); });
  EXPECT_EQ(*first->school.logo, "data:image/png;base64,AAAA");
}

}  // namespace
}  // namespace quorvel
