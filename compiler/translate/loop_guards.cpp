#include "compiler/translate/loop_guards.h"

#include <algorithm>
#include <array>
#include <climits>

#include "compiler/classfile/bytecodes.h"
#include "compiler/translate/label_index.h"

namespace vylo {

namespace {

int u2(const std::vector<uint8_t>& code, int at) { return code[at] << 8 | code[at + 1]; }

// What is known of the int locals 0-31 at a point, one bit per local, and
// of locals 0-15 an exclusive upper bound (kUnbounded: none).
constexpr int kBoundedLocals = 16;
constexpr int32_t kUnbounded = INT32_MAX, kUnreached = INT32_MIN;
struct State {
  uint32_t nonNegative = 0;
  uint32_t belowMax = 0;  // at most MAX_VALUE - 1: i++ cannot wrap
  uint32_t small = 0;     // below 2^30: no increment of an iinc can wrap
  std::array<int32_t, kBoundedLocals> below = filled(kUnbounded);
  std::array<int32_t, kBoundedLocals> least = filled(0);  // of locals 0-15: local >= least
  // Of locals 0-15: the array local k (0-31) with local < k.length, kNoArray
  // when none is known, kAnyArray where nothing reached yet.
  std::array<int8_t, kBoundedLocals> belowLength = arrays(kNoArray);
  static constexpr int8_t kNoArray = -1, kAnyArray = -2;
  static constexpr std::array<int8_t, kBoundedLocals> arrays(int8_t v) {
    std::array<int8_t, kBoundedLocals> a{};
    for (int8_t& x : a) x = v;
    return a;
  }
  static constexpr std::array<int32_t, kBoundedLocals> filled(int32_t v) {
    std::array<int32_t, kBoundedLocals> a{};
    for (int32_t& x : a) x = v;
    return a;
  }
  void forget(uint32_t locals) {
    nonNegative &= ~locals;
    belowMax &= ~locals;
    small &= ~locals;
    for (int j = 0; j < kBoundedLocals; j++) {
      if (locals & (1u << j)) {
        below[j] = kUnbounded;
        least[j] = 0;
        belowLength[j] = kNoArray;
      }
      if (belowLength[j] >= 0 && (locals & (1u << belowLength[j]))) belowLength[j] = kNoArray;  // the array changed
    }
  }
  void bound(int j, int32_t limit) {
    if (j >= 0 && j < kBoundedLocals) below[j] = std::min(below[j], limit);
  }
  void meet(const State& other) {
    nonNegative &= other.nonNegative;
    belowMax &= other.belowMax;
    small &= other.small;
    for (int j = 0; j < kBoundedLocals; j++) {
      below[j] = std::max(below[j], other.below[j]);
      least[j] = std::min(least[j], other.least[j]);
      if (belowLength[j] == kAnyArray) {
        belowLength[j] = other.belowLength[j];
      } else if (other.belowLength[j] != kAnyArray && other.belowLength[j] != belowLength[j]) {
        belowLength[j] = kNoArray;
      }
    }
  }
  bool operator==(const State& o) const {
    return nonNegative == o.nonNegative && belowMax == o.belowMax && small == o.small && below == o.below &&
           least == o.least && belowLength == o.belowLength;
  }
  // Where i < j (i <= j unless strict) holds, i >= 0 makes j >= 0 (>= 1),
  // and j below an array's length puts i below it too.
  void order(int i, int j, bool strict) {
    if (i < 0 || j < 0 || i >= kBoundedLocals || j >= kBoundedLocals) return;
    if (nonNegative & (1u << i)) {
      nonNegative |= 1u << j;
      if (strict) least[j] = std::max(least[j], 1);
    }
    if (belowLength[j] >= 0 && belowLength[i] < 0) belowLength[i] = belowLength[j];
  }
  // Where i >= 0 (>= 1 if positive) holds.
  void atLeastZero(int i, bool positive) {
    if (i < 0 || i >= kBoundedLocals) return;
    nonNegative |= 1u << i;
    if (positive) least[i] = std::max(least[i], 1);
  }
};
const State kAll{~0u, ~0u, ~0u, State::filled(kUnreached), State::filled(kUnbounded), State::arrays(State::kAnyArray)};
constexpr int32_t kSmall = 1 << 30;

uint32_t bit(int j) { return j >= 0 && j < 32 ? 1u << j : 0; }

// The local of an iload or aload (short forms included), else -1.
int loaded(const std::vector<uint8_t>& code, int pc, int load, int load0) {
  int op = code[pc];
  if (op >= load0 && op <= load0 + 3) return op - load0;
  if (op == load) return code[pc + 1];
  return -1;
}

// The value of a constant push, or -1 for anything else (negative constants
// included: only non-negative ones matter here).
int32_t pushedConstant(const std::vector<uint8_t>& code, int pc) {
  int op = code[pc];
  if (op >= bc::iconst_0 && op <= bc::iconst_5) return op - bc::iconst_0;
  if (op == bc::bipush) return static_cast<int8_t>(code[pc + 1]);
  if (op == bc::sipush) return static_cast<int16_t>(u2(code, pc + 1));
  return -1;
}

// The locals a store writes (both words of a long or double); -1 when the
// instruction is not a store.
int64_t storeMask(const std::vector<uint8_t>& code, int pc, bool* intStore, int* local) {
  int op = code[pc];
  int j, family;
  if (op >= bc::istore && op <= bc::astore) {
    j = code[pc + 1];
    family = op - bc::istore;
  } else if (op >= bc::istore_0 && op <= bc::astore_3) {
    j = (op - bc::istore_0) % 4;
    family = (op - bc::istore_0) / 4;
  } else {
    return -1;
  }
  *intStore = family == 0;
  *local = j;
  bool wide = family == 1 || family == 3;
  return bit(j) | (wide ? bit(j + 1) : 0);
}

}  // namespace

LoopGuards loopGuards(const std::vector<uint8_t>& code, const std::vector<uint32_t>& stackMap,
                      const std::vector<int32_t>& handlers, const std::vector<std::optional<int32_t>>& constants) {
  auto constantAt = [&](int pc) {
    int j = loaded(code, pc, bc::iload, bc::iload_0);
    if (j >= 0 && static_cast<size_t>(j) < constants.size() && constants[j]) return std::max(*constants[j], -1);
    return pushedConstant(code, pc);
  };
  int entries = stackMap.empty() ? 0 : static_cast<int>(stackMap[0]);
  LoopGuards none{std::vector<GuardedIndex>(entries), {}, std::vector<std::vector<GuardedIndex>>(entries), {}, {}};
  int length = static_cast<int>(code.size());
  LabelIndex labels(stackMap, length);
  auto labelAt = [&](int pc) { return labels.at(pc); };
  std::vector<int> targets;
  std::vector<bool> handler(entries, false);
  for (size_t i = 0; i + 3 < handlers.size(); i += 4) {
    int k = labelAt(handlers[i + 2]);
    if (k >= 0) handler[k] = true;
  }

  // From the largest solution down: each walk meets the states the edges
  // bring into every label, until the labels' states stay the same. A walk
  // costs the method's length; loops nested deeper than the walks allowed
  // leave the method without guards rather than costing walks per label.
  std::vector<State> in(entries, kAll);
  for (int k = 0; k < entries; k++) {
    if (handler[k]) in[k] = State{};
  }
  std::vector<State> into(entries);
  std::vector<int> ways(entries);
  std::vector<GuardedIndex> guard(entries);
  std::vector<bool> guardHolds(entries);
  std::vector<std::vector<int>> sources(entries);  // pcs of the instructions leading into each label
  std::vector<int> starts;                          // of the instructions
  std::vector<std::pair<int, int>> movedPolls;      // (block start, branch) of guards on field arrays
  constexpr int kMaxWalks = 32;
  for (int walk = 0;; walk++) {
    if (walk == kMaxWalks) return none;
    into.assign(entries, kAll);
    ways.assign(entries, 0);
    guard.assign(entries, GuardedIndex{});
    guardHolds.assign(entries, false);
    sources.assign(entries, {});
    starts.clear();
    movedPolls.clear();
    int from = -1;
    auto edge = [&](int k, const State& s, GuardedIndex g) {
      into[k].meet(s);
      ways[k]++;
      guard[k] = g;
      guardHolds[k] = g.index >= 0 && (s.nonNegative & bit(g.index)) != 0;
      sources[k].push_back(from);
    };
    State s;  // the entry: nothing known of the arguments
    auto smallNonNegative = [&](int pc) {
      int j = loaded(code, pc, bc::iload, bc::iload_0);
      if (j >= 0) return (s.nonNegative & s.small & bit(j)) != 0;
      int32_t c = constantAt(pc);
      return c >= 0 && c < kSmall;
    };
    bool falls = true;
    int next = 0;
    int recent[4] = {-1, -1, -1, -1};  // pcs of the block's last instructions, newest first
    for (int pc = 0; pc < length;) {
      int n = bc::instructionLength(code.data(), length, pc);
      if (n <= 0) return none;
      while (next < entries && static_cast<int>(stackMap[1 + next]) < pc) next++;
      starts.push_back(pc);
      if (next < entries && static_cast<int>(stackMap[1 + next]) == pc) {
        if (falls) edge(next, s, {});
        s = in[next];
        recent[0] = recent[1] = recent[2] = recent[3] = -1;
        next++;
      }
      from = pc;
      int op = code[pc];
      const bc::Info& info = bc::info(op);
      bool intStore = false;
      int local = -1;
      int64_t stored = storeMask(code, pc, &intStore, &local);
      if (op == bc::wide) {
        s = State{};
      } else if (stored >= 0) {
        // Two values below 2^30 add up to less than MAX_VALUE.
        bool sum = intStore && recent[2] >= 0 && code[recent[0]] == bc::iadd && smallNonNegative(recent[2]) &&
                   smallNonNegative(recent[1]);
        s.forget(static_cast<uint32_t>(stored));
        int32_t c = recent[0] >= 0 ? constantAt(recent[0]) : -1;
        if (intStore && c >= 0) {
          s.nonNegative |= bit(local);
          s.belowMax |= bit(local);
          if (c < kSmall) s.small |= bit(local);
          if (c < kSmall) s.bound(local, c + 1);
          if (local < kBoundedLocals) s.least[local] = std::min(c, kSmall);
        } else if (sum) {
          s.nonNegative |= bit(local);
          s.belowMax |= bit(local);
        }
        // j = a.length - c, c >= 1: j < a.length.
        int array = recent[3] >= 0 ? loaded(code, recent[3], bc::aload, bc::aload_0) : -1;
        if (intStore && local < kBoundedLocals && array >= 0 && array < 32 && array != local &&
            code[recent[0]] == bc::isub && constantAt(recent[1]) >= 1 && code[recent[2]] == bc::arraylength) {
          s.belowLength[local] = static_cast<int8_t>(array);
        }
      } else if (op == bc::iinc) {
        int j = code[pc + 1], by = static_cast<int8_t>(code[pc + 2]);
        if (by != 0) {
          bool noWrap = by > 0 && (s.small & bit(j) || (by == 1 && s.belowMax & bit(j)));
          bool nonNegative = noWrap && (s.nonNegative & bit(j));
          int32_t least = j < kBoundedLocals && (noWrap || by < 0) ? s.least[j] : 0;
          // Down from j >= 0 by at most 128 cannot wrap: j stays below an
          // array's length, and non-negative while its lower bound allows.
          bool down = by < 0 && (s.nonNegative & bit(j)) && j < kBoundedLocals;
          int8_t belowLength = down ? s.belowLength[j] : State::kNoArray;
          s.forget(bit(j));
          if (nonNegative) s.nonNegative |= bit(j);
          if (nonNegative && j < kBoundedLocals) s.least[j] = std::min(kSmall, least + (least < kSmall ? by : 0));
          if (down) {
            s.belowLength[j] = belowLength;
            if (least >= -by) {
              s.nonNegative |= bit(j);
              s.least[j] = least + by;
            }
          }
        }
      }
      if (info.branch == bc::kConditional || info.branch == bc::kGoto) {
        branchTargets(code, pc, &targets);
        int k = labelAt(targets[0]);
        if (k < 0) return none;
        // i < x: i is below MAX_VALUE where it holds; against a.length,
        // i < a.length itself.
        GuardedIndex g;
        int compared = -1;
        bool small = false;  // against a constant of at most 2^30
        // i < x where lt is taken or ge falls through; i <= x for le and gt,
        // which only a constant bound below 2^30 keeps from MAX_VALUE.
        bool below = op == bc::if_icmplt || op == bc::if_icmpge;
        bool atMost = op == bc::if_icmple || op == bc::if_icmpgt;
        if ((below || atMost) && recent[1] >= 0) {
          int i = recent[2] >= 0 ? loaded(code, recent[2], bc::iload, bc::iload_0) : -1;
          int a = recent[1] >= 0 ? loaded(code, recent[1], bc::aload, bc::aload_0) : -1;
          // The array from a field: `iload i; getstatic f` or `iload i; aload o; getfield f`.
          int fieldAt = -1, object = -1, fieldIndex = -1, blockStart = -1;
          if (code[recent[0]] == bc::arraylength && code[recent[1]] == bc::getstatic && i >= 0) {
            fieldAt = recent[1];
            fieldIndex = i;
            blockStart = recent[2];
          } else if (code[recent[0]] == bc::arraylength && code[recent[1]] == bc::getfield && recent[3] >= 0) {
            object = loaded(code, recent[2], bc::aload, bc::aload_0);
            fieldIndex = loaded(code, recent[3], bc::iload, bc::iload_0);
            if (object >= 0 && fieldIndex >= 0) fieldAt = recent[1];
            blockStart = recent[3];
          }
          bool backward = targets[0] <= pc;  // targets: this branch's, read above
          if (op == bc::if_icmplt && fieldAt >= 0 && backward && labelAt(blockStart) >= 0) {
            compared = fieldIndex;
            g = {-1, fieldIndex};
            g.fieldRef = u2(code, fieldAt + 1);
            g.fieldObject = object;
            movedPolls.emplace_back(blockStart, pc);
          } else if (below && i >= 0 && a >= 0 && code[recent[0]] == bc::arraylength) {
            compared = i;
            g = {a, i};
          } else {
            int j = loaded(code, recent[1], bc::iload, bc::iload_0);
            int32_t c = constantAt(recent[0]);
            bool bound = loaded(code, recent[0], bc::iload, bc::iload_0) >= 0 || c >= 0;
            if (atMost) bound = c >= 0 && c < kSmall;
            if (j >= 0 && bound) compared = j;
            small = c >= 0 && c <= kSmall;
            if (j >= 0 && c >= 0 && small) g = {-1, j, atMost ? c + 1 : c};
          }
        }
        State taken = s;
        // Orders between two locals, and locals against 0.
        if ((below || atMost) && recent[1] >= 0) {
          int i = loaded(code, recent[1], bc::iload, bc::iload_0), j = loaded(code, recent[0], bc::iload, bc::iload_0);
          bool takenHolds = op == bc::if_icmplt || op == bc::if_icmple;
          (takenHolds ? taken : s).order(i, j, below);
        }
        if (op >= bc::iflt && op <= bc::ifle && recent[0] >= 0) {
          int i = loaded(code, recent[0], bc::iload, bc::iload_0);
          if (op == bc::ifge || op == bc::ifgt) taken.atLeastZero(i, op == bc::ifgt);
          if (op == bc::iflt || op == bc::ifle) s.atLeastZero(i, op == bc::ifle);
        }
        bool takenBelow = op == bc::if_icmplt || op == bc::if_icmple;
        if (takenBelow && compared >= 0) {
          taken.belowMax |= bit(compared);
          if (small) taken.small |= bit(compared);
          if (g.bound >= 0) taken.bound(g.index, g.bound);
        }
        edge(k, taken, takenBelow && g.index < 32 ? g : GuardedIndex{});
        if ((op == bc::if_icmpge || op == bc::if_icmpgt) && compared >= 0) {
          s.belowMax |= bit(compared);
          if (small) s.small |= bit(compared);
          if (g.bound >= 0) s.bound(g.index, g.bound);
        }
      } else if (info.branch == bc::kSwitch) {
        branchTargets(code, pc, &targets);
        for (int target : targets) {
          int k = labelAt(target);
          if (k < 0) return none;
          edge(k, s, {});
        }
      } else if (info.branch == bc::kSubroutine || info.branch == bc::kSubroutineReturn) {
        return none;
      }
      falls = bc::fallsThrough(info.branch);
      recent[3] = recent[2];
      recent[2] = recent[1];
      recent[1] = recent[0];
      recent[0] = pc;
      pc += n;
    }
    bool changed = false;
    for (int k = 0; k < entries; k++) {
      State now = handler[k] || ways[k] == 0 ? State{} : into[k];
      if (!(now == in[k])) changed = true;
      in[k] = now;
    }
    if (!changed) break;
  }
  LoopGuards result{std::vector<GuardedIndex>(entries), {}, std::vector<std::vector<GuardedIndex>>(entries), {}, {}};
  for (const auto& [blockStart, branch] : movedPolls) {
    result.pollsAtLabels.push_back(blockStart);
    result.unpolledBranches.push_back(branch);
  }
  for (int k = 0; k < entries; k++) {
    auto leastOf = [&](int j) { return j < kBoundedLocals ? in[k].least[j] : 0; };
    if (!handler[k] && ways[k] == 1 && guardHolds[k]) {
      result.atLabels[k] = guard[k];
      result.atLabels[k].least = leastOf(guard[k].index);
    }
    for (int j = 0; j < kBoundedLocals && ways[k] > 0 && !handler[k]; j++) {
      int32_t b = in[k].below[j];
      if ((in[k].nonNegative & bit(j)) && b >= 0 && b < kUnbounded) result.boundsAtLabels[k].push_back({-1, j, b, leastOf(j)});
      int8_t array = in[k].belowLength[j];
      if ((in[k].nonNegative & bit(j)) && array >= 0) result.boundsAtLabels[k].push_back({array, j, -1, leastOf(j)});
    }
  }
  // Counted loops: the guard `iload k; <c>; if_icmplt T` at labels C, right
  // after `iinc k, +n`, with T before it. Their bodies are scanned within a
  // budget of a few times the method's instructions: crossing loops could
  // otherwise make the scans quadratic.
  int64_t budget = 4 * static_cast<int64_t>(starts.size()) + 1024;
  for (size_t x = 1; x + 2 < starts.size(); x++) {
    int inc = starts[x - 1], guardPc = starts[x], branch = starts[x + 2];
    int op = code[branch];
    if (code[inc] != bc::iinc || (op != bc::if_icmplt && op != bc::if_icmple)) continue;
    int k = code[inc + 1];
    if (static_cast<int8_t>(code[inc + 2]) <= 0 || loaded(code, guardPc, bc::iload, bc::iload_0) != k) continue;
    int32_t c = constantAt(starts[x + 1]);
    if (c < 0 || c + (op == bc::if_icmple ? 1 : 0) > kMaxCountedPasses) continue;
    branchTargets(code, branch, &targets);
    int target = targets[0];
    int label = labelAt(guardPc);
    if (target > inc || label < 0 || handler[label] || !(in[label].nonNegative & bit(k))) continue;
    if (labelAt(starts[x + 1]) >= 0 || labelAt(branch) >= 0) continue;
    // Into the guard: only the increment, or branches from before the loop.
    bool counted = true;
    for (int source : sources[label]) counted = counted && (source == inc || source < target);
    for (size_t i = 0; i + 3 < handlers.size(); i += 4) {
      counted = counted && !(handlers[i + 2] > inc && handlers[i + 2] <= branch);
    }
    // Innermost, and k changed by the increment alone.
    size_t first = static_cast<size_t>(std::lower_bound(starts.begin(), starts.end(), target) - starts.begin());
    for (size_t y = first; counted && y < starts.size(); y++) {
      int pc = starts[y];
      if (pc >= inc) break;
      if (--budget < 0) return result;
      int at = code[pc];
      const bc::Info& info = bc::info(at);
      bool intStore = false;
      int local = -1;
      int64_t stored = storeMask(code, pc, &intStore, &local);
      if (at == bc::wide || (stored >= 0 && (stored & bit(k))) || (at == bc::iinc && code[pc + 1] == k)) counted = false;
      if (info.branch == bc::kConditional || info.branch == bc::kGoto) {
        branchTargets(code, pc, &targets);
        if (targets[0] <= pc) counted = false;
      } else if (info.branch == bc::kSwitch) {
        counted = false;
      }
    }
    if (counted) result.countedBranches.push_back(branch);
  }
  return result;
}

}  // namespace vylo
