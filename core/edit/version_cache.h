// A value worked out from one version of the open school and kept for the versions after it
// while the sections it reads stay the same: the data signature, for instance, is the same
// before and after a block is moved.
//
//   VersionCache<std::string> signatures;
//   const std::string& sig = signatures.get(store.current(), kAllButTimetable, computeDataSignature);
#pragma once

#include <algorithm>
#include <optional>
#include <span>

#include "core/edit/store.h"
#include "core/model/document_format.h"

namespace quorvel {

// Every section except the timetable: what a value of the school's data (not of its
// placements) may read.
inline constexpr DocumentSection kAllButTimetable[] = {
    DocumentSection::kFormat, DocumentSection::kVersion, DocumentSection::kSchool,   DocumentSection::kDays,
    DocumentSection::kShifts, DocumentSection::kRooms,   DocumentSection::kSubjects, DocumentSection::kPlan,
    DocumentSection::kClasses, DocumentSection::kTeachers, DocumentSection::kLessons, DocumentSection::kFixed,
    DocumentSection::kRules,
};

template <typename T>
class VersionCache {
 public:
  // compute(*doc), or the value computed for an earlier version that agrees with doc on
  // every section in `reads`. The version the value was computed from stays alive with it,
  // so the value may point into that version. doc must not be null.
  template <typename Compute>
  const T& get(const DocumentStore::Version& doc, std::span<const DocumentSection> reads, Compute&& compute) {
    const bool same = value_ && source_ &&
                      (doc == source_ || std::all_of(reads.begin(), reads.end(), [&](DocumentSection s) {
                         return sameSection(*source_, *doc, s);
                       }));
    if (!same) {
      value_.reset();  // the old value may point into the old source
      source_ = doc;
      value_.emplace(compute(*doc));
    }
    return *value_;
  }

  // The cached value when `doc` agrees with its source on `reads`; nothing otherwise.
  const T* find(const SchoolDocument& doc, std::span<const DocumentSection> reads) const {
    if (!value_ || !source_) return nullptr;
    if (&doc != source_.get() &&
        !std::all_of(reads.begin(), reads.end(), [&](DocumentSection s) { return sameSection(*source_, doc, s); }))
      return nullptr;
    return &*value_;
  }

 private:
  DocumentStore::Version source_;
  std::optional<T> value_;
};

}  // namespace quorvel
