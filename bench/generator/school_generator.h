// Realistic Mozambican schools for benchmarks, built with the application's own template
// functions (the national curriculum, its rooms and study plan, class naming and lesson
// synchronisation) plus teachers, assignments, unavailable periods and a few pinned periods.
//
//   SchoolDocument doc = generateSchool(SchoolSize::kM, 1);
//   std::string text = serialiseDocument(doc);   // an ordinary .horario file
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/document.h"

namespace quorvel::bench {

enum class SchoolSize {
  kS,   // primary, grades 1-6, 12 classes, one teacher per class
  kM,   // secondary 7-9, 24 classes, two shifts
  kL,   // 7-12 with sections A/B/C, 60 classes, two shifts of 7 periods
  kXL,  // 7-12, 120 classes, three shifts (night with 40-minute periods), Saturday
  kT,   // M where a third of the teachers are away for a third of their week
  kI,   // M with an overloaded teacher and an oversubscribed laboratory
};

struct SizeInfo {
  SchoolSize size;
  std::string_view key;   // "S", "M", ...
  std::string_view name;  // the school's name
};
[[nodiscard]] const std::vector<SizeInfo>& schoolSizes();

// The same size and seed always give the same school, identifiers included.
[[nodiscard]] SchoolDocument generateSchool(SchoolSize size, std::uint64_t seed);

}  // namespace quorvel::bench
