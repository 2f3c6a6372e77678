/*
 * Turns counting limits over literals into clauses, written straight to a ClauseSink that also
 * hands out the helper variables. atMost picks the encoding by k: unit clauses for zero, atMostOne
 * for one, otherwise a totalizer whose output k is denied. countUpTo only prepares the outputs and
 * leaves it to the caller to assume or add the bound.
 */
#include "solver/cardinality.h"

#include <algorithm>

namespace quorvel::solver {
namespace {

struct Count {
  std::vector<int> outputs;
  bool complete = true;  // false when outputs were cut off at the cap
};

// Counts inputs[lo, hi) by halving the range and merging the two counts. The range must not be
// empty, or the recursion would not end, and cap must be positive; totalizer rules out both cases.
Count build(ClauseSink& sink, const std::vector<int>& inputs, std::size_t lo, std::size_t hi, int cap) {
  if (hi - lo == 1) return Count{{inputs[lo]}, true};
  std::size_t mid = lo + (hi - lo) / 2;
  Count a = build(sink, inputs, lo, mid, cap);
  Count b = build(sink, inputs, mid, hi, cap);
  const int na = static_cast<int>(a.outputs.size());
  const int nb = static_cast<int>(b.outputs.size());
  const int total = static_cast<int>(hi - lo);
  const int nr = std::min(total, cap);
  Count r;
  r.complete = nr == total;
  for (int i = 0; i < nr; ++i) r.outputs.push_back(sink.newVar());
  std::vector<int> clause;
  for (int i = 0; i <= na; ++i) {
    for (int j = 0; j <= nb; ++j) {
      if (i + j > 0) {
        // a counts i and b counts j: r counts at least i + j.
        clause.clear();
        if (i > 0) clause.push_back(-a.outputs[i - 1]);
        if (j > 0) clause.push_back(-b.outputs[j - 1]);
        // Sums past the cap fall on the last output: with nr = 3, i = 2 and j = 2 imply
        // outputs[2], at least 3.
        clause.push_back(r.outputs[std::min(i + j, nr) - 1]);
        sink.addClause(clause);
      }
      // a counts at most i and b at most j: r counts at most i + j.
      if (i + j + 1 > nr) continue;
      // The last output of a cut child sets no upper limit on that child's count, so no "at most"
      // follows from it.
      if ((i == na && !a.complete) || (j == nb && !b.complete)) continue;
      clause.clear();
      if (i < na) clause.push_back(a.outputs[i]);
      if (j < nb) clause.push_back(b.outputs[j]);
      clause.push_back(-r.outputs[i + j]);
      sink.addClause(clause);
    }
  }
  return r;
}

}  // namespace

void atMostOne(ClauseSink& sink, const std::vector<int>& lits) {
  const std::size_t n = lits.size();
  if (n <= 1) return;
  if (n <= 5) {
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i + 1; j < n; ++j) sink.addClause({-lits[i], -lits[j]});
    }
    return;
  }
  // s[i]: one of the first i + 1 literals is true.
  int previous = sink.newVar();
  sink.addClause({-lits[0], previous});
  for (std::size_t i = 1; i + 1 < n; ++i) {
    int s = sink.newVar();
    sink.addClause({-lits[i], s});
    sink.addClause({-previous, s});
    // Has to use `previous` before it moves on: it covers the literals before i, so a second true
    // literal conflicts here.
    sink.addClause({-lits[i], -previous});
    previous = s;
  }
  sink.addClause({-lits[n - 1], -previous});
}

std::vector<int> totalizer(ClauseSink& sink, const std::vector<int>& inputs, int cap) {
  if (inputs.empty() || cap <= 0) return {};
  return build(sink, inputs, 0, inputs.size(), cap).outputs;
}

bool countUpTo(ClauseSink& sink, const std::vector<int>& inputs, std::vector<int>& outputs, int k) {
  if (k < 0 || k >= static_cast<int>(inputs.size())) return false;
  // Output k needs k + 1 outputs: with two outputs and k = 4 the counter is rebuilt with cap 5,
  // giving outputs[0] to outputs[4].
  if (k >= static_cast<int>(outputs.size())) outputs = totalizer(sink, inputs, k + 1);
  return true;
}

void atMost(ClauseSink& sink, const std::vector<int>& lits, int k) {
  if (static_cast<int>(lits.size()) <= k) return;
  if (k <= 0) {
    for (int l : lits) sink.addClause({-l});
    return;
  }
  if (k == 1) {
    atMostOne(sink, lits);
    return;
  }
  std::vector<int> out = totalizer(sink, lits, k + 1);
  // More than k literals are left at this point, so the totalizer has exactly k + 1 outputs and
  // out[k] exists.
  sink.addClause({-out[k]});
}

}  // namespace quorvel::solver
