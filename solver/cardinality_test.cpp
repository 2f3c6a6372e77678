#include "solver/cardinality.h"

#include <gtest/gtest.h>

#include <cadical.hpp>

namespace quorvel::solver {
namespace {

class Sink : public ClauseSink {
 public:
  int newVar() override { return ++vars; }
  void addLiterals(const int* c, std::size_t n) override {
    for (std::size_t i = 0; i < n; ++i) solver.add(c[i]);
    solver.add(0);
  }
  int vars = 0;
  CaDiCaL::Solver solver;
};

std::vector<int> inputs(Sink& s, int n) {
  std::vector<int> in;
  for (int i = 0; i < n; ++i) in.push_back(s.newVar());
  return in;
}

// Every assignment of the inputs: the bound admits exactly those with at most k true.
TEST(Cardinality, AtMostAgreesWithCountingOnEveryAssignment) {
  for (int n = 1; n <= 7; ++n) {
    for (int k = 0; k <= n; ++k) {
      Sink s;
      std::vector<int> in = inputs(s, n);
      atMost(s, in, k);
      for (int mask = 0; mask < (1 << n); ++mask) {
        for (int i = 0; i < n; ++i) s.solver.assume((mask >> i) & 1 ? in[i] : -in[i]);
        int expected = __builtin_popcount(mask) <= k ? 10 : 20;
        ASSERT_EQ(s.solver.solve(), expected) << "n=" << n << " k=" << k << " mask=" << mask;
      }
    }
  }
}

// Outputs mean "at least i + 1" in both directions, also when cut off at the cap.
TEST(Cardinality, TotalizerOutputsAreExactCounts) {
  for (int n = 1; n <= 6; ++n) {
    for (int cap = 1; cap <= n + 1; ++cap) {
      Sink s;
      std::vector<int> in = inputs(s, n);
      std::vector<int> out = totalizer(s, in, cap);
      ASSERT_EQ(static_cast<int>(out.size()), std::min(n, cap));
      for (int mask = 0; mask < (1 << n); ++mask) {
        int count = __builtin_popcount(mask);
        for (std::size_t i = 0; i < out.size(); ++i) {
          for (bool claim : {true, false}) {
            for (int v = 0; v < n; ++v) s.solver.assume((mask >> v) & 1 ? in[v] : -in[v]);
            s.solver.assume(claim ? out[i] : -out[i]);
            bool truth = count >= static_cast<int>(i) + 1;
            ASSERT_EQ(s.solver.solve(), claim == truth ? 10 : 20)
                << "n=" << n << " cap=" << cap << " mask=" << mask << " out=" << i;
          }
        }
      }
    }
  }
}

// A counter cut at 2 and then asked for bounds past its end: each comes out as a literal
// that means "at most k" over every assignment, while the first outputs keep their meaning.
TEST(Cardinality, ACounterCutShortCountsFurtherWhenAskedForMore) {
  constexpr int n = 6;
  Sink s;
  std::vector<int> in = inputs(s, n);
  std::vector<int> out = totalizer(s, in, 2);
  const std::vector<int> first = out;
  for (int k : {1, 4, 3, 5}) {
    ASSERT_TRUE(countUpTo(s, in, out, k)) << "k=" << k;
    ASSERT_GT(static_cast<int>(out.size()), k);
    for (int mask = 0; mask < (1 << n); ++mask) {
      for (int i = 0; i < n; ++i) s.solver.assume((mask >> i) & 1 ? in[i] : -in[i]);
      s.solver.assume(-out[k]);
      ASSERT_EQ(s.solver.solve(), __builtin_popcount(mask) <= k ? 10 : 20) << "k=" << k << " mask=" << mask;
      for (int i = 0; i < n; ++i) s.solver.assume((mask >> i) & 1 ? in[i] : -in[i]);
      s.solver.assume(-first[1]);
      ASSERT_EQ(s.solver.solve(), __builtin_popcount(mask) <= 1 ? 10 : 20) << "first counter, mask=" << mask;
    }
  }
  // At or past the number of inputs nothing is bounded, and nothing is built.
  const std::vector<int> before = out;
  EXPECT_FALSE(countUpTo(s, in, out, n));
  EXPECT_FALSE(countUpTo(s, in, out, -1));
  EXPECT_EQ(out, before);
}

}  // namespace
}  // namespace quorvel::solver
