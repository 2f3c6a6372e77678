// A large, realistic school document built in code, for benchmarks: the size a big
// secondary school in Maputo reaches in a year.
//
//   SchoolDocument doc = makeLargeSchool();   // 100 classes, 150 teachers, 1 300 lessons,
//                                             // 2 500 placements, a 3 MB logo
#pragma once

#include <cstdint>

#include "core/model/document.h"

namespace quorvel::bench {

struct LargeSchoolSize {
  int classes = 100;
  int teachers = 150;
  int subjectsPerClass = 13;  // lessons = classes * subjectsPerClass
  int placements = 2500;
  std::size_t logoBytes = 3 * 1024 * 1024;  // length of the whole data URL
};

// Deterministic: the same size gives the same document (ids included) on every run.
SchoolDocument makeLargeSchool(const LargeSchoolSize& size = {}, std::uint64_t seed = 20260101);

}  // namespace quorvel::bench
