#include "compiler/translate/frame_layout.h"

#include <algorithm>

namespace vylo {

using namespace arm;

FrameLayout FrameLayout::compute(int maxStack, int maxLocals, int argumentWords, bool isStatic,
                                 bool isSynchronized, bool makesCalls, int returnWords, int calleeSaved,
                                 int localRegisterLimit, unsigned unusedArguments) {
  FrameLayout f;
  f.calleeSaved = calleeSaved;
  f.maxStack = maxStack;
  f.maxLocals = std::max(maxLocals, argumentWords);
  f.argumentWords = argumentWords;
  f.isStatic = isStatic;
  f.isSynchronized = isSynchronized;
  f.makesCalls = makesCalls;
  f.returnWords = returnWords;
  const int P = argumentWords;
  f.unusedArguments = unusedArguments & ((1u << std::min(std::max(P, 0), 4)) - 1);
  int unused = 0;
  for (unsigned bits = f.unusedArguments; bits != 0; bits &= bits - 1) unused++;
  const int used = P - unused, usedOfFour = std::min(P, 4) - unused;
  bool receiver = !isStatic && (f.unusedArguments & 1) == 0;

  int R = calleeSaved;
  if (isSynchronized) {
    f.lockRegisters = 1;
    R--;
  }
  int free = std::max(receiver ? R - 1 : R, 0);  // one held back for the receiver
  f.localRegisters = std::min({f.maxLocals - P, free, localRegisterLimit});
  free = std::min(free - f.localRegisters + (receiver ? 1 : 0), R);
  int A = std::min(usedOfFour, free);
  free -= A;
  f.stackRegisters = std::min(maxStack, free);
  // Arguments beyond the fourth that still find a register are loaded into one.
  f.argumentRegisters = std::min(used, free - f.stackRegisters + A);
  f.savedRegisters = f.argumentRegisters + f.lockRegisters + f.localRegisters + f.stackRegisters;
  // A synchronized method's result waits in r5 (r5, r6) while the monitor is released.
  if (isSynchronized && returnWords > 0) f.savedRegisters = std::max(f.savedRegisters, 1 + returnWords);

  f.localsInMemory = (f.maxLocals - P - f.localRegisters) * 4;
  f.stackArea = std::max((maxStack - f.stackRegisters) * 4, maxStack > 4 ? (maxStack - 4) * 4 : 0);
  f.spilledArguments = std::max((usedOfFour - f.argumentRegisters) * 4, 0);
  if (f.localsInMemory + f.stackArea + f.spilledArguments > 0) f.savedRegisters = R + f.lockRegisters;

  // Frames keep sp 8-aligned (the procedure call standard's rule), so that
  // natives and the kernel called from compiled code get an aligned stack:
  // a frame of registers only saves one more register, and one with memory
  // below its registers (all of them saved) takes a pad word there.
  bool hasMemory = f.localsInMemory + f.stackArea + f.spilledArguments > 0;
  if (!hasMemory && (f.savedRegisters + 3) % 2 != 0 && f.savedRegisters < frame::kMaxSavedRegisters) {
    f.savedRegisters++;
  }
  f.pushBytes = f.spilledArguments + f.savedArea();
  f.belowSaved = f.localsInMemory + f.stackArea;
  if ((f.pushBytes + f.belowSaved) % 8 != 0) f.belowSaved += 4;
  if (f.spilledArguments == 0 && f.belowSaved == 4) {
    f.pushesPad = true;
    f.pushBytes += 4;
    f.belowSaved = 0;
  }
  return f;
}

void FrameLayout::rankLocals(const std::vector<uint32_t>& weight) {
  int count = maxLocals - argumentWords;
  if (count <= 0) return;
  std::vector<int> order(count);
  for (int i = 0; i < count; i++) order[i] = i;
  auto weightOf = [&](int i) {
    size_t j = static_cast<size_t>(argumentWords + i);
    return j < weight.size() ? weight[j] : 0u;
  };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return weightOf(a) > weightOf(b); });
  // Arguments among the first four that find no register take them from the
  // lightest locals holding one, in argument order, as many as gain most:
  // a light argument may go first to let a heavy one after it in.
  int limit = localRegisters;
  int64_t gain = 0, best = 0;
  int usedOfFour = argumentPosition(std::min(argumentWords, 4));
  for (int p = argumentRegisters, taken = 0; taken < localRegisters && p < usedOfFour; p++) {
    size_t j = static_cast<size_t>(argumentAt(p));
    uint32_t argument = j < weight.size() ? weight[j] : 0u;
    taken++;
    gain += static_cast<int64_t>(argument) - weightOf(order[localRegisters - taken]);
    if (gain > best) {
      best = gain;
      limit = localRegisters - taken;
    }
  }
  if (limit < localRegisters) {
    *this = compute(maxStack, maxLocals, argumentWords, isStatic, isSynchronized, makesCalls, returnWords,
                    calleeSaved, limit, unusedArguments);
  }
  localRank_.assign(count, 0);
  for (int r = 0; r < count; r++) localRank_[order[r]] = static_cast<uint16_t>(r);
}

int FrameLayout::argumentPosition(int j) const {
  int position = j;
  for (int k = 0; k < j && k < 4; k++) position -= (unusedArguments >> k) & 1;
  return position;
}

int FrameLayout::argumentAt(int position) const {
  int j = 0;
  for (; j < 4 && (position > 0 || ((unusedArguments >> j) & 1) != 0); j++) position -= ((unusedArguments >> j) & 1) == 0;
  return j + position;
}

uint16_t FrameLayout::spilledArgumentMask() const {
  uint16_t mask = 0;
  for (int p = argumentRegisters; p < argumentPosition(std::min(argumentWords, 4)); p++) mask |= 1u << argumentAt(p);
  if (pushesPad) mask |= 1u << R0;
  return mask;
}

bool FrameLayout::localRegister(int j, Reg* reg, int* offset) const {
  const int P = argumentWords, L = lockRegisters, A = argumentRegisters, N = localRegisters;
  if (j < P && argumentPosition(j) < A) {
    *reg = static_cast<Reg>(4 + L + argumentPosition(j));
    return true;
  }
  if (j >= P && rankOf(j) < N) {
    *reg = static_cast<Reg>(4 + L + A + rankOf(j));
    return true;
  }
  if (j >= P) {
    *offset = stackArea + (rankOf(j) - N) * 4;
  } else if (j >= 4) {
    *offset = frameSize() + (j - 4) * 4;  // the caller's outgoing area
  } else {
    *offset = frameSize() - savedArea() - spilledArguments + (argumentPosition(j) - A) * 4;
  }
  return false;
}

bool FrameLayout::homeRegister(int i, Reg* reg, int* offset) const {
  if (i < stackRegisters) {
    *reg = static_cast<Reg>(4 + lockRegisters + argumentRegisters + localRegisters + i);
    homesNamed = std::max(homesNamed, i + 1);
    return true;
  }
  *offset = (stackArea - 4) - (i - stackRegisters) * 4;
  return false;
}

}  // namespace vylo
