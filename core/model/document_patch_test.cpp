/*
 * Checks section patches by a round trip: a copy of a sample document is edited, the patch between
 * the two is requested, and applying it to the old section's JSON must give the new section's
 * JSON. The table of cases also fixes how many runs a patch has, and which edits yield no patch.
 * Two smaller tests pin the exact text of the splices and the missing timetable.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/model/document_format.h"

namespace quorvel {
namespace {

using nlohmann::json;

// Twelve lessons, each with one placement, and a timetable edited by hand once.
SchoolDocument school() {
  SchoolDocument doc;
  doc.school.name = "Escola Secundária de Chamanculo";
  for (int i = 0; i < 12; ++i) {
    const std::string id = "l" + std::to_string(i);
    doc.lessons.push_back({id, "k1", "s1", std::string("t1"), std::nullopt, false});
  }
  doc.timetable = Timetable{};
  doc.timetable->generatedAt = "2026-03-02T08:00:00.000Z";
  doc.timetable->engine = "quorvel-solver";
  doc.timetable->edited = true;
  doc.timetable->dataSignature = "0badf00d";
  for (int i = 0; i < 12; ++i) {
    // Day is i % 5 and period i / 5, so l7 sits on day 2, period 1. No two blocks share both
    // values, and days stay within 0 to 4.
    doc.timetable->placements.push_back({"l" + std::to_string(i), i % 5, i / 5, 1, false, std::nullopt});
  }
  doc.timetable->unplaced.push_back({"l11", 2, "Sem professor livre."});
  return doc;
}

json sectionValue(const SchoolDocument& doc, DocumentSection section) {
  return json::parse(compactSectionJson(doc, section));
}

// What the page does with a patch: the runs replace parts of the list it holds.
json spliced(const json& before, const json& patch) {
  // Each run is [start, removed, records], with start counted in the old list. Records before a
  // run are copied over, then the new ones go in; a run [7,1,[]] copies 0 to 6 and resumes at 8.
  json out = json::array();
  std::size_t at = 0;
  for (const json& run : patch.at("splices")) {
    const std::size_t start = run.at(0).get<std::size_t>();
    EXPECT_GE(start, at) << "runs out of order";
    while (at < start) out.push_back(before.at(at++));
    for (const json& record : run.at(2)) out.push_back(record);
    at = start + run.at(1).get<std::size_t>();
  }
  // Removing more records than the old list holds would push the position past its end.
  EXPECT_LE(at, before.size());
  while (at < before.size()) out.push_back(before.at(at++));
  return out;
}

json patched(const json& before, const json& patch, DocumentSection section) {
  if (section != DocumentSection::kTimetable) return spliced(before, patch);
  // The header fields arrive whole rather than as differences, so an optional key such as edited
  // disappears when the new timetable lacks it.
  json out = patch.at("fields");
  out["placements"] = spliced(before.at("placements"), patch.at("placements"));
  out["unplaced"] = spliced(before.at("unplaced"), patch.at("unplaced"));
  return out;
}

struct Case {
  const char* name;
  DocumentSection section;
  std::function<void(SchoolDocument&)> edit;
  std::optional<std::size_t> runs;  // the placements' or list's runs; none: no patch
};

TEST(SectionPatch, AddsUpToTheSectionAfterTheChange) {
  // The explicit reference return type matters: with a deduced type the edits would change a copy
  // of the list.
  const auto placements = [](SchoolDocument& d) -> std::vector<Placement>& { return d.timetable->placements; };
  // A patch is given only while the records carried, times four, do not exceed the new list's
  // size. With twelve records three may change (12 <= 12), but four may not (16 > 12).
  const Case cases[] = {
      {"a block moved", DocumentSection::kTimetable, [&](SchoolDocument& d) { placements(d)[4].day = 3; }, 1},
      {"two blocks swapped far apart", DocumentSection::kTimetable,
       [&](SchoolDocument& d) { std::swap(placements(d)[1].period, placements(d)[10].period); }, 2},
      {"two neighbours changed", DocumentSection::kTimetable,
       [&](SchoolDocument& d) { placements(d)[5].locked = placements(d)[6].locked = true; }, 1},
      {"the first and the last block changed", DocumentSection::kTimetable,
       [&](SchoolDocument& d) { placements(d)[0].inRoom = false, placements(d)[11].period = 4; }, 2},
      {"a block removed", DocumentSection::kTimetable,
       [&](SchoolDocument& d) { placements(d).erase(placements(d).begin() + 7); }, 1},
      {"a block placed, the reason for it gone", DocumentSection::kTimetable,
       [&](SchoolDocument& d) {
         placements(d).push_back({"l11", 4, 2, 2, false, std::nullopt});
         // This yields a run of its own, [0,1,[]], under unplaced, which the expected count of 1
         // leaves out because only placements are counted.
         d.timetable->unplaced.clear();
       },
       1},
      {"only the header", DocumentSection::kTimetable, [](SchoolDocument& d) { d.timetable->edited.reset(); }, 0},
      {"most blocks moved", DocumentSection::kTimetable,
       [&](SchoolDocument& d) {
         // Day 5 occurs nowhere in the sample, so all twelve blocks differ and 48 > 12 rules the
         // patch out.
         for (Placement& p : placements(d)) p.day = 5;
       },
       std::nullopt},
      {"the timetable dropped", DocumentSection::kTimetable, [](SchoolDocument& d) { d.timetable.reset(); }, std::nullopt},
      {"a teacher changed", DocumentSection::kLessons, [](SchoolDocument& d) { d.lessons[8].teacherId = "t2"; }, 1},
      {"the first lesson removed", DocumentSection::kLessons,
       [](SchoolDocument& d) { d.lessons.erase(d.lessons.begin()); }, 1},
      {"a lesson added in the middle", DocumentSection::kLessons,
       [](SchoolDocument& d) { d.lessons.insert(d.lessons.begin() + 6, {"n", "k2", "s1", std::nullopt, 3, true}); }, 1},
      {"the school renamed", DocumentSection::kSchool, [](SchoolDocument& d) { d.school.name = "Outra"; }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SchoolDocument before = school();
    SchoolDocument after = before;
    c.edit(after);
    const std::optional<std::string> patch = compactSectionPatchJson(before, after, c.section);
    // Must be fatal: the lines below dereference both optionals.
    ASSERT_EQ(patch.has_value(), c.runs.has_value());
    if (!patch) continue;
    const json value = json::parse(*patch);
    // A timetable patch nests one splice object per list, while a plain list's patch is itself
    // that object.
    const json& list = c.section == DocumentSection::kTimetable ? value.at("placements") : value;
    EXPECT_EQ(list.at("splices").size(), *c.runs);
    EXPECT_EQ(patched(sectionValue(before, c.section), value, c.section), sectionValue(after, c.section));
  }
}

TEST(SectionPatch, CarriesOnlyTheChangedRecords) {
  const SchoolDocument before = school();
  SchoolDocument after = before;
  after.timetable->placements[3].period = 2;
  const json value = json::parse(*compactSectionPatchJson(before, after, DocumentSection::kTimetable));
  // Reads as: at index 3 drop one record and insert this one. The inRoom key is absent because the
  // placement leaves it unset.
  EXPECT_EQ(value.at("placements"), json::parse(R"({"splices":[[3,1,[{"lessonId":"l3","day":3,"period":2,"length":1,"locked":false}]]]})"));
  EXPECT_EQ(value.at("unplaced"), json::parse(R"({"splices":[]})"));
}

TEST(SectionPatch, NoneWithoutATimetableBefore) {
  SchoolDocument before = school();
  before.timetable.reset();
  EXPECT_FALSE(compactSectionPatchJson(before, school(), DocumentSection::kTimetable));
}

}  // namespace
}  // namespace quorvel
