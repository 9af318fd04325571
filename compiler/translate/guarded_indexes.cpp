/*
 * Walks a method's bytecode in order, carrying two facts per int local, to find labels entered
 * solely by a taken `i < a.length` branch with i known non-negative. Each block starts from the
 * state stored for its label, updates it by stores and increments, and hands it along its edges; a
 * label keeps what all its edges agree on. Walks repeat until no label's state changes, and the
 * result is read from the last one. A shape it cannot follow gives up the whole method, since one
 * unseen edge could make a fact false.
 */
#include "compiler/translate/guarded_indexes.h"

#include "compiler/classfile/bytecodes.h"

namespace vylo {

namespace {

int u2(const std::vector<uint8_t>& code, int at) { return code[at] << 8 | code[at + 1]; }
int32_t s4(const std::vector<uint8_t>& code, int at) {
  return static_cast<int32_t>(static_cast<uint32_t>(u2(code, at)) << 16 | static_cast<uint32_t>(u2(code, at + 2)));
}

// What is known of the int locals 0-31 at a point, one bit per local.
struct State {
  uint32_t nonNegative = 0;
  uint32_t belowMax = 0;  // at most MAX_VALUE - 1: one increment cannot wrap
  void forget(uint32_t locals) {
    nonNegative &= ~locals;
    belowMax &= ~locals;
  }
  void meet(const State& other) {
    nonNegative &= other.nonNegative;
    belowMax &= other.belowMax;
  }
  bool operator==(const State& o) const { return nonNegative == o.nonNegative && belowMax == o.belowMax; }
};
// Neutral for meet: the first edge met into it leaves exactly that edge's state.
const State kAll{~0u, ~0u};

// Locals from 32 up get an empty mask: setting a fact does nothing and tests fail, so they stay
// unknown.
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
    // The short forms run in groups of four per type: astore_1 lies 17 past istore_0, so the local
    // is 17 % 4 = 1 and the family 17 / 4 = 4, a reference.
    j = (op - bc::istore_0) % 4;
    family = (op - bc::istore_0) / 4;
  } else {
    return -1;
  }
  *intStore = family == 0;
  *local = j;
  bool wide = family == 1 || family == 3;
  // A store to local 32 or above yields 0, still distinct from -1; the 64-bit result keeps a mask
  // with bit 31 set from turning negative.
  return bit(j) | (wide ? bit(j + 1) : 0);
}

}  // namespace

std::vector<GuardedIndex> guardedIndexesAtLabels(const std::vector<uint8_t>& code,
                                                 const std::vector<uint32_t>& stackMap,
                                                 const std::vector<int32_t>& handlers) {
  int entries = stackMap.empty() ? 0 : static_cast<int>(stackMap[0]);
  std::vector<GuardedIndex> none(entries);
  int length = static_cast<int>(code.size());
  auto labelAt = [&](int pc) {
    for (int k = 0; k < entries; k++) {
      if (static_cast<int>(stackMap[1 + k]) == pc) return k;
    }
    return -1;
  };
  std::vector<bool> handler(entries, false);
  for (size_t i = 0; i + 3 < handlers.size(); i += 4) {
    int k = labelAt(handlers[i + 2]);
    if (k >= 0) handler[k] = true;
  }

  // From the largest solution down: each walk meets the states the edges
  // bring into every label, until the labels' states stay the same.
  std::vector<State> in(entries, kAll);
  // An exception can arrive from many points and no edge models that, so handler labels start and
  // stay with nothing known.
  for (int k = 0; k < entries; k++) {
    if (handler[k]) in[k] = State{};
  }
  std::vector<State> into(entries);
  std::vector<int> ways(entries);
  std::vector<GuardedIndex> guard(entries);
  std::vector<bool> guardHolds(entries);
  // Take i = 0, a jump to guard C, body T, then i++ falling into C, which branches to T if i <
  // a.length. Walk 1 leaves i non-negative at C but not below the maximum, because i++ clears
  // that. In walk 2 the taken branch supplies it again, so T has both facts and i++ keeps i
  // non-negative. Walk 3 changes nothing, and T has its guard.
  for (;;) {
    into.assign(entries, kAll);
    ways.assign(entries, 0);
    guard.assign(entries, GuardedIndex{});
    guardHolds.assign(entries, false);
    // A later edge overwrites the guard, which does not matter because the result uses it only
    // where ways is 1.
    auto edge = [&](int k, const State& s, GuardedIndex g) {
      into[k].meet(s);
      ways[k]++;
      guard[k] = g;
      guardHolds[k] = g.index >= 0 && (s.nonNegative & bit(g.index)) != 0;
    };
    State s;  // the entry: nothing known of the arguments
    bool falls = true;
    int next = 0;
    int recent[3] = {-1, -1, -1};  // pcs of the block's last instructions, newest first
    for (int pc = 0; pc < length;) {
      int n = bc::instructionLength(code.data(), length, pc);
      if (n <= 0) return none;
      while (next < entries && static_cast<int>(stackMap[1 + next]) < pc) next++;
      if (next < entries && static_cast<int>(stackMap[1 + next]) == pc) {
        // The state falling in has to be handed over before s is replaced by the label's own.
        if (falls) edge(next, s, {});
        s = in[next];
        // Another path may join here, so a compare pattern must not reach back across the label
        // for its operands.
        recent[0] = recent[1] = recent[2] = -1;
        next++;
      }
      int op = code[pc];
      const bc::Info& info = bc::info(op);
      bool intStore = false;
      int local = -1;
      int64_t stored = storeMask(code, pc, &intStore, &local);
      // storeMask does not decode the widened form, so all facts go, whichever local it touches.
      if (op == bc::wide) {
        s = State{};
      } else if (stored >= 0) {
        s.forget(static_cast<uint32_t>(stored));
        int32_t c = recent[0] >= 0 ? pushedConstant(code, recent[0]) : -1;
        if (intStore && c >= 0) {
          s.nonNegative |= bit(local);
          s.belowMax |= bit(local);
        }
      } else if (op == bc::iinc) {
        int j = code[pc + 1], by = static_cast<int8_t>(code[pc + 2]);
        if (by == 1) {
          // From at most 2147483646, adding 1 cannot wrap and a non-negative value stays so. The
          // sum may be 2147483647, so belowMax is lost until a new compare or constant store.
          if (!(s.belowMax & bit(j))) s.nonNegative &= ~bit(j);
          s.belowMax &= ~bit(j);
        } else if (by != 0) {
          s.forget(bit(j));
        }
      }
      if (info.branch == bc::kConditional || info.branch == bc::kGoto) {
        int target = pc + (op == bc::goto_w ? s4(code, pc + 1) : static_cast<int16_t>(u2(code, pc + 1)));
        int k = labelAt(target);
        if (k < 0) return none;
        // i < x: i is below MAX_VALUE where it holds; against a.length,
        // i < a.length itself.
        GuardedIndex g;
        int compared = -1;
        if ((op == bc::if_icmplt || op == bc::if_icmpge) && recent[1] >= 0) {
          int i = recent[2] >= 0 ? loaded(code, recent[2], bc::iload, bc::iload_0) : -1;
          int a = recent[1] >= 0 ? loaded(code, recent[1], bc::aload, bc::aload_0) : -1;
          if (i >= 0 && a >= 0 && code[recent[0]] == bc::arraylength) {
            compared = i;
            g = {a, i};
          } else {
            int j = loaded(code, recent[1], bc::iload, bc::iload_0);
            bool bound = loaded(code, recent[0], bc::iload, bc::iload_0) >= 0 || pushedConstant(code, recent[0]) >= 0;
            if (j >= 0 && bound) compared = j;
          }
        }
        State taken = s;
        if (op == bc::if_icmplt && compared >= 0) taken.belowMax |= bit(compared);
        edge(k, taken, op == bc::if_icmplt && g.index < 32 ? g : GuardedIndex{});
        if (op == bc::if_icmpge && compared >= 0) s.belowMax |= bit(compared);
      } else if (info.branch == bc::kSwitch) {
        // Operands start at the next multiple of four after the opcode: pc 5 and pc 7 both give 8,
        // pc 8 gives 12. The default offset comes first.
        int at = (pc + 4) & ~3;
        std::vector<int> targets{pc + s4(code, at)};
        if (op == bc::tableswitch) {
          int32_t low = s4(code, at + 4), high = s4(code, at + 8);
          for (int64_t i = 0; i <= static_cast<int64_t>(high) - low; i++) {
            targets.push_back(pc + s4(code, at + 12 + 4 * i));
          }
        } else {
          int32_t pairs = s4(code, at + 4);
          for (int32_t i = 0; i < pairs; i++) targets.push_back(pc + s4(code, at + 12 + 8 * i));
        }
        for (int target : targets) {
          int k = labelAt(target);
          if (k < 0) return none;
          edge(k, s, {});
        }
      } else if (info.branch == bc::kSubroutine || info.branch == bc::kSubroutineReturn) {
        return none;
      }
      falls = bc::fallsThrough(info.branch);
      recent[2] = recent[1];
      recent[1] = recent[0];
      recent[0] = pc;
      pc += n;
    }
    bool changed = false;
    for (int k = 0; k < entries; k++) {
      // With no edge, into stays kAll, which would claim every fact, so such a label gets none.
      State now = handler[k] || ways[k] == 0 ? State{} : into[k];
      if (!(now == in[k])) changed = true;
      in[k] = now;
    }
    if (!changed) break;
  }
  std::vector<GuardedIndex> result(entries);
  for (int k = 0; k < entries; k++) {
    // A second way in might not have tested i < a.length, and exception entries are not counted in
    // ways.
    if (!handler[k] && ways[k] == 1 && guardHolds[k]) result[k] = guard[k];
  }
  return result;
}

}  // namespace vylo
