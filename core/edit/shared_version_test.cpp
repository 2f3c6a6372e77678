/*
 * Checks that breaking a document into shared pieces loses nothing and that a version built from
 * its predecessor costs only the pieces an edit touched. Sample documents are edited by lambdas,
 * shared against the version before and assembled again, and the result is compared with the
 * edited document itself. The cost of an edit is measured as all pieces of the new version minus
 * those it has in common with the old one. Two further tests drive the same machinery through
 * DocumentStore, where undo and redo rebuild documents from the kept pieces.
 */
#include "core/edit/shared_version.h"

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/edit/store.h"

namespace quorvel {
namespace {

// Every field away from its default, so that a field the pieces forget shows up.
SchoolDocument everyFieldSet() {
  SchoolDocument d;
  d.format = "quorvel";
  d.version = 1;
  // The key flag is off while a timetable is present, so the two must be carried independently of
  // each other.
  d.timetableKey = false;
  d.school = {"Escola Secundária de Boane", "Boane", "MZ", 2027,
              std::make_shared<const std::string>("data:image/png;base64,AAAA"), "#101010", "#202020", true, 8,
              {"O Director", ""}};
  for (int i = 0; i < 6; ++i) d.days.push_back({"Dia " + std::to_string(i), i % 2 == 0});
  d.shifts.push_back({"m", "Manhã", "06:45", 40, 5, 7, 3, 20});
  d.rooms.push_back({"lab", "Laboratório", 2});
  d.subjects.push_back({"s", "MAT", "Matemática", "Mat.", "#abcdef", 3, true, "lab", 2, "Ciências", "early", true});
  d.plan.columns.push_back({"c10", 10, "B1", "PCESG"});
  d.plan.rows.push_back({"s", {{"c10", 5}, {"cx", std::nullopt}}});
  d.classes.push_back({"k", "10.ª B1", 10, "B1", "F", "m", "Sala 4", "t"});
  d.teachers.push_back({"t", "ANA", "Ana", "F", "84 000 0000", "Matemática", 20, 5, {"0|m|1", "2|m|0"}});
  d.lessons.push_back({"l", "k", "s", "t", 4, true});
  d.fixed.push_back({"f", "l", 2, 3});
  d.rules = {3, 6, 20, 15, 90.5, 77};
  Timetable t;
  t.generatedAt = "2027-02-01T08:00:00.000Z";
  t.engine = "cpsat";
  t.seconds = 12.25;
  t.provenMinimum = true;
  t.stoppedByUser = true;
  t.classGaps = 9;
  t.edited = true;
  t.dataSignature = "0badf00d";
  t.placements.push_back({"l", 2, 1, 2, true, false});
  t.unplaced.push_back({"l", 2, "Não cabe."});
  d.timetable = t;
  return d;
}

TEST(SharedVersion, AssemblesEveryFieldBack) {
  SchoolDocument doc = everyFieldSet();
  EXPECT_EQ(SharedVersion::share(doc, nullptr).assemble(), doc);
  // The second round has no timetable and the flag the other way, so both states of the optional
  // part are assembled.
  doc.timetable.reset();
  doc.timetableKey = true;
  EXPECT_EQ(SharedVersion::share(doc, nullptr).assemble(), doc);
}

// 40 lessons ("l0".."l39"), 60 placements, 3 classes and a logo.
SchoolDocument mediumSchool() {
  SchoolDocument d;
  d.school.name = "Escola";
  d.school.logo = std::make_shared<const std::string>(std::string(10000, 'x'));
  d.days.resize(6);
  for (int k = 0; k < 3; ++k) d.classes.push_back({"k" + std::to_string(k), "8.ª " + std::to_string(k), 8});
  for (int i = 0; i < 40; ++i) d.lessons.push_back({"l" + std::to_string(i), "k" + std::to_string(i % 3), "s"});
  d.timetable = Timetable{};
  // The placements run through the 40 lessons one and a half times: i = 45 gives lesson l5 with 0
  // and 3, so l0 to l19 have two placements each.
  for (int i = 0; i < 60; ++i) d.timetable->placements.push_back({"l" + std::to_string(i % 40), i % 5, i % 6});
  return d;
}

Lesson extraLesson(int i) { return {"new" + std::to_string(i), "k0", "s"}; }

TEST(SharedVersion, ANewVersionHoldsOnlyWhatTheEditChanged) {
  struct Case {
    const char* edit;
    std::function<void(SchoolDocument&)> apply;
    std::size_t newPieces;  // pieces of the new version not taken from the previous one
  };
  // The expected counts include the list: changing lesson 17 makes a new lesson and a new pointer
  // list, 2 in all, and three inserted lessons make 4. A pure removal makes only the shorter list,
  // 1, and dropping the timetable makes nothing new, 0.
  const Case cases[] = {
      {"nothing", [](SchoolDocument&) {}, 0},
      {"the school's name", [](SchoolDocument& d) { d.school.name = "Outra"; }, 1},
      {"one lesson's teacher", [](SchoolDocument& d) { d.lessons[17].teacherId = "t"; }, 2},
      {"first and last lesson", [](SchoolDocument& d) {
         d.lessons.front().manual = true;
         d.lessons.back().manual = true;
       }, 3},
      {"one lesson appended", [](SchoolDocument& d) { d.lessons.push_back(extraLesson(0)); }, 2},
      {"three lessons inserted in the middle", [](SchoolDocument& d) {
         d.lessons.insert(d.lessons.begin() + 10, {extraLesson(0), extraLesson(1), extraLesson(2)});
       }, 4},
      {"one lesson inserted first", [](SchoolDocument& d) { d.lessons.insert(d.lessons.begin(), extraLesson(0)); }, 2},
      {"a class's lessons removed", [](SchoolDocument& d) {
         // Takes out l1, l4 and so on up to l37, 13 separate gaps, and the 27 lessons left must
         // all be found again as old pieces.
         std::erase_if(d.lessons, [](const Lesson& l) { return l.classId == "k1"; });
       }, 1},
      {"a run of lessons removed", [](SchoolDocument& d) {
         d.lessons.erase(d.lessons.begin() + 5, d.lessons.begin() + 25);
       }, 1},
      {"the first lesson removed", [](SchoolDocument& d) { d.lessons.erase(d.lessons.begin()); }, 1},
      {"one removed, one changed after it", [](SchoolDocument& d) {
         d.lessons.erase(d.lessons.begin() + 3);
         // The indexes have shifted after the erase, so this is the former l31.
         d.lessons[30].manual = true;
       }, 2},
      {"one lock", [](SchoolDocument& d) { d.timetable->placements[33].locked = true; }, 2},
      {"timetable header only", [](SchoolDocument& d) { d.timetable->edited = true; }, 1},
      {"the timetable removed", [](SchoolDocument& d) { d.timetable.reset(); }, 0},
  };
  const SchoolDocument base = mediumSchool();
  const SharedVersion before = SharedVersion::share(base, nullptr);
  for (const Case& c : cases) {
    SchoolDocument edited = base;
    c.apply(edited);
    SharedVersion after = SharedVersion::share(edited, &before);
    EXPECT_EQ(after.assemble(), edited) << c.edit;
    // The same earlier version serves every case, so it must still assemble to base after each
    // share that read from it.
    EXPECT_EQ(before.assemble(), base) << c.edit;
    EXPECT_EQ(after.piecesSharedWith(nullptr) - after.piecesSharedWith(&before), c.newPieces) << c.edit;
  }
}

// Deleting a subject removes one lesson in every class, all along the list.
TEST(SharedVersion, RemovalsScatteredOverALongListKeepTheRestShared) {
  SchoolDocument base;
  for (int i = 0; i < 3000; ++i) base.lessons.push_back({"l" + std::to_string(i), "k" + std::to_string(i / 13), "s"});
  const SharedVersion before = SharedVersion::share(base, nullptr);
  SchoolDocument edited = base;
  // Walking backwards keeps i equal to the original index, since an erase moves only the elements
  // behind it. With 13 lessons to a class this takes out l5, l18 and so on up to l2995: 231
  // lessons, leaving 2769.
  for (std::size_t i = edited.lessons.size(); i-- > 0;)
    if (i % 13 == 5) edited.lessons.erase(edited.lessons.begin() + static_cast<std::ptrdiff_t>(i));
  const SharedVersion after = SharedVersion::share(edited, &before);
  EXPECT_EQ(after.assemble(), edited);
  EXPECT_EQ(after.piecesSharedWith(nullptr) - after.piecesSharedWith(&before), 1u);  // the list itself
}

// Random edits of every kind through the store, each version remembered whole; undoing
// and redoing must give back exactly those documents, however the lists were realigned.
TEST(SharedVersion, UndoAndRedoGiveBackEveryVersionAfterRandomEdits) {
  // The fixed seed gives the same engine output on each run, so a failing sequence can be replayed
  // with the same standard library.
  std::mt19937 random(12345);
  // Gives an index from 0 to n - 1. n must not be 0, because n - 1 would wrap round to the largest
  // value; the edits keep to this, as lessons never fall below 5 and classes stay at 3.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  int fresh = 0;
  const std::function<void(SchoolDocument&)> edits[] = {
      [&](SchoolDocument& d) { d.lessons[pick(d.lessons.size())].teacherId = "t" + std::to_string(++fresh); },
      [&](SchoolDocument& d) {
        auto at = d.lessons.begin() + static_cast<std::ptrdiff_t>(pick(d.lessons.size()));
        // Inserts 1 to 4 equal copies, as fresh is raised once per call and not once per lesson.
        d.lessons.insert(at, pick(4) + 1, extraLesson(++fresh));
      },
      [&](SchoolDocument& d) {
        if (d.lessons.size() < 10) return;
        // With 10 lessons, from is 0 to 4 and at most 5 go, so the range ends at 9 or earlier and
        // stays inside the list.
        auto from = static_cast<std::ptrdiff_t>(pick(d.lessons.size() - 5));
        d.lessons.erase(d.lessons.begin() + from, d.lessons.begin() + from + static_cast<std::ptrdiff_t>(pick(5) + 1));
      },
      [&](SchoolDocument& d) {
        // a duplicate next to its original: equal neighbours must not confuse the realignment
        auto at = pick(d.lessons.size());
        d.lessons.insert(d.lessons.begin() + static_cast<std::ptrdiff_t>(at), d.lessons[at]);
      },
      [&](SchoolDocument& d) { std::swap(d.lessons[pick(d.lessons.size())], d.lessons[pick(d.lessons.size())]); },
      [&](SchoolDocument& d) {
        // Another edit may have dropped the timetable, so it is created again before its
        // placements are touched.
        if (!d.timetable) d.timetable = Timetable{};
        auto& p = d.timetable->placements;
        // The empty check comes first, so the branch below never calls pick with 0.
        if (p.empty() || pick(3) == 0) p.push_back({"l" + std::to_string(++fresh), 1, 1});
        else p[pick(p.size())].period += 1;
      },
      [&](SchoolDocument& d) { if (pick(4) == 0) d.timetable.reset(); },
      [&](SchoolDocument& d) { d.classes.erase(d.classes.begin()); d.classes.push_back({"k" + std::to_string(++fresh)}); },
      [&](SchoolDocument& d) { d.school.name = "Escola " + std::to_string(++fresh); },
  };
  DocumentStore store;
  store.open(mediumSchool(), "/escola.horario");
  std::vector<SchoolDocument> versions = {*store.document()};
  // 90 steps stay under kMaxUndoSteps (100), so no version is dropped. A step is recorded even
  // when an edit returns early, which keeps versions and history aligned: 91 documents for 90
  // undos.
  for (int step = 0; step < 90; ++step) {
    store.update(edits[pick(std::size(edits))]);
    versions.push_back(*store.document());
  }
  // The condition decrements before the body runs, so i goes from 89, the version before the
  // current one, down to 0, the document as opened.
  for (std::size_t i = versions.size() - 1; i-- > 0;) {
    ASSERT_TRUE(store.undo());
    ASSERT_EQ(*store.document(), versions[i]) << "undo to version " << i;
  }
  for (std::size_t i = 1; i < versions.size(); ++i) {
    ASSERT_TRUE(store.redo());
    ASSERT_EQ(*store.document(), versions[i]) << "redo to version " << i;
  }
}

TEST(SharedVersion, TheStoreKeepsOneLessonEditAsTwoNewPieces) {
  DocumentStore store;
  store.open(mediumSchool(), "/escola.horario");
  for (int step = 0; step < 5; ++step) {
    store.update([step](SchoolDocument& d) { d.lessons[static_cast<std::size_t>(step) * 7].teacherId = "t"; });
  }
  const auto& past = store.past();
  ASSERT_EQ(past.size(), 5u);
  // past[0] is the document as opened and has no predecessor, so the comparison starts at 1.
  for (std::size_t i = 1; i < past.size(); ++i)
    EXPECT_EQ(past[i].piecesSharedWith(nullptr) - past[i].piecesSharedWith(&past[i - 1]), 2u) << "step " << i;
  // The fifth edit is the current version and not yet in past, so it is compared with the newest
  // history entry.
  const SharedVersion& now = store.currentPieces();
  EXPECT_EQ(now.piecesSharedWith(nullptr) - now.piecesSharedWith(&past.back()), 2u);
}

}  // namespace
}  // namespace quorvel
