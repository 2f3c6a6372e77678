/*
 * Answers by the cheapest test that holds: same version, same validated sections, then a full
 * validation, whose generation grows only if the list differs.
 */
#include "core/edit/findings.h"

#include <algorithm>

namespace quorvel {

const std::vector<DataIssue>& FindingsCache::of(const DocumentStore::Version& doc) {
  if (doc == validated_) return findings_;
  const bool sameData = doc && validated_ && std::all_of(kValidatedSections.begin(), kValidatedSections.end(), [&](DocumentSection s) {
                          return sameSection(*validated_, *doc, s);
                        });
  // Stored before the early return so the next call stops at the first test.
  validated_ = doc;
  if (sameData) return findings_;
  std::vector<DataIssue> fresh = doc ? validateDocument(*doc) : std::vector<DataIssue>();
  if (fresh != findings_) {
    findings_ = std::move(fresh);
    ++generation_;
  }
  return findings_;
}

}  // namespace quorvel
