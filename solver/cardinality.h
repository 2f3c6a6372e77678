// Cardinality constraints as clauses: at-most-one and the totalizer.
//
// Idea: the totalizer of Bailleux and Boufkhad (CP 2003) counts its inputs in unary up a
// binary tree; each output i means "at least i + 1 inputs are true" in both directions,
// so it serves as a bound (assume the negation of output k) and as a count to assume
// from below. Outputs beyond `cap` are cut off, which keeps a node at cap² clauses
// (Büttner and Rintanen's k-simplification). At-most-one uses Sinz's sequential counter
// (CP 2005) above a handful of inputs and plain pairs below.
//
//   std::vector<int> atLeast = totalizer(sat, inputs, 3);
//   sat.add({-atLeast[2]});  // at most 2 of the inputs
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace quorvel::solver {

// What the encoders need from the clause store.
class ClauseSink {
 public:
  virtual ~ClauseSink() = default;
  virtual int newVar() = 0;
  virtual void addLiterals(const int* literals, std::size_t count) = 0;

  void addClause(const std::vector<int>& literals) { addLiterals(literals.data(), literals.size()); }
  void addClause(std::initializer_list<int> literals) { addLiterals(literals.begin(), literals.size()); }
};

void atMostOne(ClauseSink& sink, const std::vector<int>& literals);

// outputs[i] <=> at least i + 1 of `inputs` are true, for i < min(cap, inputs.size()).
[[nodiscard]] std::vector<int> totalizer(ClauseSink& sink, const std::vector<int>& inputs, int cap);

// Makes `outputs`, a totalizer of `inputs` cut at its size, count up to k + 1 at least, so
// that -outputs[k] says "at most k": one cut too short is built again with k + 1 outputs
// (the first one's clauses stay, and agree). False where k is at or beyond the number of
// inputs, which bounds nothing.
bool countUpTo(ClauseSink& sink, const std::vector<int>& inputs, std::vector<int>& outputs, int k);

// At most k of the literals.
void atMost(ClauseSink& sink, const std::vector<int>& literals, int k);

}  // namespace quorvel::solver
