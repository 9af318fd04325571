// What loop guards prove, from what every path keeps non-negative (stores of
// constants >= 0, and i++ only where i is below some bound, so it cannot
// wrap):
// - a label whose only way in is the taken branch of `iload i; aload a;
//   arraylength; if_icmplt` starts with 0 <= i < a.length: a[i] needs no
//   bounds check there; so does f[i] after `iload i; getstatic f;
//   arraylength; if_icmplt` (or aload o; getfield f) where the branch is a
//   loop's backward branch alone in its block with its loads; of `iload i;
//   <constant c>; if_icmplt` (if_icmple) with 0 <= c < 2^30, with
//   0 <= i < c (i <= c); where every path also
//   keeps i >= m (stores of constants >= m, i only increased), the same
//   holds for i - 1 down to i - m;
// - an innermost loop closed by `iload k; <constant c>; if_icmplt` (or
//   if_icmple), with k >= 0 at its guard and `iinc k, +n` right before the
//   guard as the only store to k in the loop and the only way into the guard
//   from inside it, makes at most c + 1 passes between two yield points of
//   the code around it: its backward branch needs no yield point of its own
//   when c is small.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vylo {

struct GuardedIndex {
  int array = -1;  // local holding the array, -1: none
  int index = -1;  // local holding the index
  int32_t bound = -1;  // without an array: 0 <= index < bound
  int32_t least = 0;   // index >= least there
  int fieldRef = 0;      // else the array read from this field (constant-pool index)
  int fieldObject = -1;  // of the object in this local; -1: a static field
};

struct LoopGuards {
  std::vector<GuardedIndex> atLabels;  // per stack-map entry
  std::vector<int> countedBranches;    // pcs of the backward branches of counted loops
  // Per stack-map entry: locals 0-15 that every way in leaves with
  // 0 <= local < bound (after a constant store or a guard against a constant),
  // or with 0 <= local < array.length (array set: local = array.length - c,
  // then only decreased from >= 0, or below another such local; the array
  // local unchanged since).
  std::vector<std::vector<GuardedIndex>> boundsAtLabels;
  // A loop closed by `iload i; [aload o;] get<field> f; arraylength;
  // if_icmplt` alone in its block: the yield point moves from the branch to
  // the block's start, so that the field the guard read cannot change
  // between the guard and the body it proves in bounds.
  std::vector<int> pollsAtLabels;      // pcs of such blocks
  std::vector<int> unpolledBranches;   // pcs of their branches
};
constexpr int kMaxCountedPasses = 128;

// All none when the code has a shape the scan does not follow. A load of
// a local of `constants` (constant_locals.h) counts as a push of its constant.
LoopGuards loopGuards(const std::vector<uint8_t>& code, const std::vector<uint32_t>& stackMap,
                      const std::vector<int32_t>& handlers,
                      const std::vector<std::optional<int32_t>>& constants = {});

}  // namespace vylo
