// The school screen's edits through the page's API.
#include <gtest/gtest.h>

#include "core/edit/screen_test_support.h"

namespace quorvel {
namespace {

using nlohmann::json;
using testing::ScreenStore;

// Sends school edits through ScreenStore and reads the results back from the document or, for the
// logo, from the store.logo call. Together the tests check that each accepted edit is one undo
// step, that a refused one adds none, and that out-of-range grades are adjusted, here 14 to 12.
TEST(SchoolScreenActions, SettingsAndGenderSeparationAreOneUndoStepEach) {
  ScreenStore store(testing::blankSchool());
  ASSERT_EQ(store.apply({{"type", "school.set"}, {"field", "genderSeparation"}, {"value", true}}), std::nullopt);
  ASSERT_EQ(store.apply({{"type", "school.set"}, {"field", "genderSeparationFromGrade"}, {"value", 14}}), std::nullopt);
  EXPECT_TRUE(store.doc().school.genderSeparation);
  EXPECT_EQ(store.doc().school.genderSeparationFromGrade, 12);
  EXPECT_EQ(store.undoCount(), 2u);
  store.undo();
  // Only the grade goes back, to the 7 it had before; the switch set in the earlier step stays on.
  EXPECT_EQ(store.doc().school.genderSeparationFromGrade, 7);
  EXPECT_TRUE(store.doc().school.genderSeparation);
}

TEST(SchoolScreenActions, ALogoIsStoredKeptAndTakenAway) {
  ScreenStore store(testing::blankSchool());
  const std::string logo = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUg==";
  ASSERT_EQ(store.apply({{"type", "school.setLogo"}, {"value", logo}}), std::nullopt);
  EXPECT_EQ(store.call("store.logo"), logo);
  // An edit of another field must leave the logo in place.
  ASSERT_EQ(store.apply({{"type", "school.set"}, {"field", "locality"}, {"value", "Boane"}}), std::nullopt);
  EXPECT_EQ(store.call("store.logo"), logo);
  ASSERT_EQ(store.apply({{"type", "school.setLogo"}, {"value", nullptr}}), std::nullopt);
  EXPECT_TRUE(store.call("store.logo").is_null());
  store.undo();
  EXPECT_EQ(store.call("store.logo"), logo);
}

TEST(SchoolScreenActions, RefusesWhatIsNotAnImageAndKeepsTheOldLogo) {
  ScreenStore store(testing::blankSchool());
  const std::string logo = "data:image/webp;base64,UklGRg==";
  ASSERT_EQ(store.apply({{"type", "school.setLogo"}, {"value", logo}}), std::nullopt);
  // In turn: a data URL that is no image, base64 text without the data URL prefix, and a number.
  for (const json& value : {json("data:text/html;base64,PGI+"), json("iVBORw0KGgo="), json(7)}) {
    EXPECT_NE(store.apply({{"type", "school.setLogo"}, {"value", value}}), std::nullopt) << value.dump();
    EXPECT_EQ(store.call("store.logo"), logo);
  }
  // The one step is the first logo; the three refusals added nothing.
  EXPECT_EQ(store.undoCount(), 1u);
}

struct SignatureCase {
  std::vector<std::string> before;
  int index;
  std::string value;
  std::vector<std::string> after;
};

// Covers a gap filled with an empty caption, an empty caption that still lengthens an empty list,
// one cleared without moving its neighbours, and text beyond ASCII that must come through the JSON
// calls unchanged.
TEST(SchoolScreenActions, SignaturesFillMissingPositionsWithEmptyCaptions) {
  const SignatureCase cases[] = {
      {{}, 1, "O Director da Escola", {"", "O Director da Escola"}},
      {{}, 0, "", {""}},
      {{"A", "B", "C"}, 1, "", {"A", "", "C"}},
      {{"A"}, 0, "Director 😀 ação", {"Director 😀 ação"}},
  };
  for (const SignatureCase& c : cases) {
    SchoolDocument doc = testing::blankSchool();
    // The starting list is set before the store opens the document, so the action under test is
    // the only edit.
    doc.school.signatures = c.before;
    ScreenStore store(doc);
    ASSERT_EQ(store.apply({{"type", "school.setSignature"}, {"index", c.index}, {"value", c.value}}), std::nullopt);
    EXPECT_EQ(store.doc().school.signatures, c.after) << c.value;
  }
}

}  // namespace
}  // namespace quorvel
