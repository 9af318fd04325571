// Rows read again and again in a counted inner loop (`a[i][k]` with a and i
// fixed): loaded once before the loop into lr, which the loop leaves alone.
// Only loops made of plain int work and array reads and primitive stores
// qualify: no call, allocation, poll, division, reference store, switch or
// handler, so nothing can move the row or change a[i] while lr holds it, and
// lr is written by nothing in them. The loop must have the shape
// `goto guard; body: ...; guard: ...; if<cond> body` with the counted back
// branch (loop_guards.h), entered only through that goto.
#pragma once

#include <cstdint>
#include <vector>

namespace vylo {

struct RowHoist {
  int entry = -1;  // pc of the goto into the loop's guard
  int last = -1;   // pc of the loop's backward branch
  int array = -1, index = -1;  // locals: the row is array[index]
  std::vector<std::pair<int, int>> sites;  // [pc, end) of each `aload array; iload index; aaload`
};

std::vector<RowHoist> rowHoists(const std::vector<uint8_t>& code, const std::vector<uint32_t>& stackMap,
                                const std::vector<int32_t>& handlers, const std::vector<int>& countedBranches);

}  // namespace vylo
