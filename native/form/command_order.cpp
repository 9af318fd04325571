#include "native/form/command_order.h"

#include <utility>

namespace vylo::form {

int32_t commandTypeRank(int32_t type) {
  return type >= 0 && type <= 8 ? kCommandTypeRank[type] : kLastTypeRank;
}

bool commandBefore(const CommandRecord& a, const CommandRecord& b) {
  const int32_t ra = commandTypeRank(a.type), rb = commandTypeRank(b.type);
  if (ra != rb) return ra < rb;
  return a.priority < b.priority;
}

namespace {

void insertionSort(CommandList& list, size_t from, size_t to) {
  for (size_t i = from + 1; i < to; i++) {
    CommandRecord moving = std::move(list[i]);
    size_t j = i;
    for (; j > from && commandBefore(moving, list[j - 1]); j--) list[j] = std::move(list[j - 1]);
    list[j] = std::move(moving);
  }
}

// Orders first, middle and last so that the median sits in the middle.
const CommandRecord& medianOfThree(CommandList& list, size_t first, size_t last) {
  const size_t middle = first + (last - first) / 2;
  if (commandBefore(list[middle], list[first])) std::swap(list[middle], list[first]);
  if (commandBefore(list[last], list[middle])) std::swap(list[last], list[middle]);
  if (commandBefore(list[middle], list[first])) std::swap(list[middle], list[first]);
  return list[middle];
}

// Leaves every piece of [from, to) longer than the limit partitioned; the
// shorter side is recursed into, so the depth stays logarithmic.
void partitionPieces(CommandList& list, size_t from, size_t to) {
  while (to - from > kInsertionSortLimit) {
    const CommandRecord pivot = medianOfThree(list, from, to - 1);
    size_t i = from, j = to - 1;
    for (;;) {
      while (commandBefore(list[i], pivot)) i++;
      while (commandBefore(pivot, list[j])) j--;
      if (i >= j) break;
      std::swap(list[i], list[j]);
      i++;
      j--;
    }
    // [from, j] holds nothing after the pivot, (j, to) nothing before it.
    const size_t split = j + 1;
    if (split <= from || split >= to) return;  // no progress: insertion finishes the piece
    if (split - from < to - split) {
      partitionPieces(list, from, split);
      from = split;
    } else {
      partitionPieces(list, split, to);
      to = split;
    }
  }
}

}  // namespace

void sortCommands(CommandList& list) {
  if (list.size() > kInsertionSortLimit) partitionPieces(list, 0, list.size());
  insertionSort(list, 0, list.size());
}

}  // namespace vylo::form
