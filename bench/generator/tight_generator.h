// Fully booked schools: the classic class-teacher-room benchmark family, built as ordinary
// school files. n classes, n teachers and n special rooms of one place each, five days of
// six periods, and every class, teacher and room busy in all 30 periods of the week.
//
// The lessons come from a random complete timetable (each period pairs the classes with
// the teachers and with the rooms by two random permutations); a (class, teacher, room)
// triple met k times becomes a lesson of k weekly periods in that room. The timetable is
// then thrown away, so a solution is known to exist. Variants: "H-" drops 2 % of the
// periods (no longer fully booked), "H+" moves one period of a class to a teacher and a
// room that are already fully booked (then exactly one period cannot be placed).
//
//   SchoolDocument doc = generateTightSchool(8, TightVariant::kFull, 3);   // H8, seed 3
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/document.h"

namespace quorvel::bench {

enum class TightVariant { kFull, kLess, kMore };

struct TightInfo {
  int classes;
  TightVariant variant;
  std::string key;  // "H8", "H-8", "H+8"
};

// H4 to H8, H10, H12, H15, H13 and H14 (in that order), then the same sizes but H13 and H14
// as H- and as H+.
[[nodiscard]] const std::vector<TightInfo>& tightSizes();
// The entry of a key such as "H8" or "H+12"; nullptr when there is none.
[[nodiscard]] const TightInfo* findTight(const std::string& key);

// The same size, variant and seed always give the same school.
[[nodiscard]] SchoolDocument generateTightSchool(int classes, TightVariant variant, std::uint64_t seed);

}  // namespace quorvel::bench
