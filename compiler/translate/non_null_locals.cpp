#include "compiler/translate/non_null_locals.h"

#include "compiler/classfile/bytecodes.h"
#include "compiler/translate/label_index.h"

namespace vylo {

namespace {

// The local an aload (or its short forms) reads, else -1.
int loadedReference(const std::vector<uint8_t>& code, int pc) {
  int op = code[pc];
  if (op >= bc::aload_0 && op <= bc::aload_3) return op - bc::aload_0;
  if (op == bc::aload) return code[pc + 1];
  return -1;
}

// The locals an instruction writes, as a mask (locals 0-31; -1 for a wide
// store or increment, which may reach any).
uint32_t storedLocals(const std::vector<uint8_t>& code, int pc) {
  int op = code[pc];
  auto words = [](int j, int n) { return j >= 32 ? 0u : (n == 2 && j < 31 ? 3u : 1u) << j; };
  if (op == bc::wide) return ~0u;
  if (op >= bc::istore && op <= bc::astore) {
    return words(code[pc + 1], op == bc::lstore || op == bc::dstore ? 2 : 1);
  }
  if (op >= bc::istore_0 && op <= bc::astore_3) {
    int family = (op - bc::istore_0) / 4;
    return words((op - bc::istore_0) % 4, family == 1 || family == 3 ? 2 : 1);
  }
  if (op == bc::iinc) return words(code[pc + 1], 1);
  return 0;
}

// The reference local that the code from pc on dereferences (arraylength
// of an aload) before anything else than loads of locals and
// constants, with no label after pc on the way; -1 when none. Its pc goes
// to *at.
int dereferencedFirst(const std::vector<uint8_t>& code, int pc, const LabelIndex& labels, int* at) {
  int length = static_cast<int>(code.size());
  int previous = -1;
  for (int steps = 0; steps < 4 && pc < length; steps++) {
    if (steps > 0 && labels.at(pc) >= 0) return -1;
    int op = code[pc];
    if (op == bc::arraylength && previous >= 0) {
      *at = pc;
      return loadedReference(code, previous);
    }
    bool plain = (op >= bc::aconst_null && op <= bc::sipush) || (op >= bc::iload && op <= bc::aload_3);
    if (!plain) return -1;
    int n = bc::instructionLength(code.data(), length, pc);
    if (n <= 0) return -1;
    previous = pc;
    pc += n;
  }
  return -1;
}

// Whether two pcs lie in the same handlers' ranges.
bool sameHandlers(const std::vector<int32_t>& handlers, int a, int b) {
  for (size_t i = 0; i + 3 < handlers.size(); i += 4) {
    bool inA = handlers[i] <= a && a < handlers[i + 1], inB = handlers[i] <= b && b < handlers[i + 1];
    if (inA != inB) return false;
  }
  return true;
}

struct Edge {
  int from;       // block: 0 the entry, k + 1 the one starting at label k
  uint32_t kill;  // locals stored in `from` before the branch
  uint32_t gen;   // locals checked in `from` after their last store there
  int to;         // label
};

}  // namespace

std::vector<uint32_t> nonNullLocalsAtLabels(const std::vector<uint8_t>& code, const std::vector<uint32_t>& stackMap,
                                            const std::vector<int32_t>& handlers,
                                            std::vector<CheckBeforeGoto>* checks) {
  checks->clear();
  int entries = stackMap.empty() ? 0 : static_cast<int>(stackMap[0]);
  std::vector<uint32_t> result(entries, 0);
  int length = static_cast<int>(code.size());
  LabelIndex labels(stackMap, length);
  auto labelAt = [&](int pc) { return labels.at(pc); };
  std::vector<Edge> edges;
  std::vector<int> targets;
  std::vector<bool> handler(entries, false);
  for (size_t i = 0; i + 3 < handlers.size(); i += 4) {
    int k = labelAt(handlers[i + 2]);
    if (k >= 0) handler[k] = true;
  }
  int block = 0;
  uint32_t gen = 0, kill = 0;
  bool falls = true;
  int next = 0;  // the next label
  uint32_t nextTested = 0;
  int previousOp = -1;
  for (int pc = 0; pc < length;) {
    int n = bc::instructionLength(code.data(), length, pc);
    while (next < entries && static_cast<int>(stackMap[1 + next]) < pc) next++;
    bool labelHere = next < entries && static_cast<int>(stackMap[1 + next]) == pc;
    if (labelHere) {
      if (falls) edges.push_back({block, kill, gen, next});
      block = next + 1;
      gen = kill = 0;
      next++;
    }
    if (n <= 0) {
      checks->clear();
      return result;
    }
    int op = code[pc];
    const bc::Info& info = bc::info(op);
    uint32_t testedLocal = nextTested;  // the local loaded right before this null test
    nextTested = 0;
    uint32_t stored = storedLocals(code, pc);
    gen &= ~stored;
    kill |= stored;
    // An array just made, or a constant (a String or a Class), stored is
    // non-null in its local.
    bool fresh = previousOp == bc::newarray || previousOp == bc::anewarray || previousOp == bc::multianewarray ||
                 previousOp == bc::ldc || previousOp == bc::ldc_w;
    if (fresh && !labelHere && (op == bc::astore || (op >= bc::astore_0 && op <= bc::astore_3))) gen |= stored;
    previousOp = op;
    // A reference local dereferenced by the next instruction (or the one
    // after a pushed index), with no label in between, is non-null after it.
    int j = loadedReference(code, pc);
    if (j >= 0 && j < 32 && pc + n < length && labelAt(pc + n) < 0) {
      int at = pc + n, op2 = code[at];
      if (op2 == bc::ifnull || op2 == bc::ifnonnull) nextTested = 1u << j;
      if (op2 == bc::arraylength || op2 == bc::getfield) gen |= 1u << j;
      bool index = (op2 >= bc::iconst_m1 && op2 <= bc::iconst_5) || op2 == bc::bipush || op2 == bc::sipush ||
                   (op2 >= bc::iload_0 && op2 <= bc::iload_3) || op2 == bc::iload;
      // One instruction pushing a value (of one or two words) between the
      // load and a putfield: the local is the field's object.
      bool value = (op2 >= bc::aconst_null && op2 <= bc::ldc2_w) || (op2 >= bc::iload && op2 <= bc::aload_3);
      if (index || value) {
        int after = at + bc::instructionLength(code.data(), length, at);
        if (after > at && after < length && labelAt(after) < 0) {
          bool element = index && code[after] >= bc::iaload && code[after] <= bc::saload;
          if (element || (value && code[after] == bc::putfield)) gen |= 1u << j;
        }
      }
    }
    if (info.branch == bc::kConditional || info.branch == bc::kGoto) {
      branchTargets(code, pc, &targets);
      int target = targets[0];
      int k = labelAt(target);
      if (k < 0) {
        checks->clear();
        return result;
      }
      // A local just loaded and tested against null is non-null on the
      // branch of the test that excludes null.
      uint32_t tested = (op == bc::ifnull || op == bc::ifnonnull) ? testedLocal : 0;
      uint32_t checked = 0;
      int derefAt = 0;
      int first = op == bc::goto_ || op == bc::goto_w ? dereferencedFirst(code, target, labels, &derefAt) : -1;
      // (A goto to the next instruction emits no code, so no check either.)
      if (first >= 0 && first < 32 && target != pc + n && sameHandlers(handlers, pc, derefAt)) {
        checks->push_back({pc, first});
        checked = 1u << first;
      }
      edges.push_back({block, kill, (op == bc::ifnonnull ? gen | tested : gen) | checked, k});
      if (op == bc::ifnull) gen |= tested;
    } else if (info.branch == bc::kSwitch) {
      branchTargets(code, pc, &targets);
      for (int target : targets) {
        int k = labelAt(target);
        if (k < 0) {
          checks->clear();
          return result;
        }
        edges.push_back({block, kill, gen, k});
      }
    } else if (info.branch == bc::kSubroutine || info.branch == bc::kSubroutineReturn) {
      checks->clear();
      return result;
    }
    falls = bc::fallsThrough(info.branch);
    pc += n;
  }

  // Known at a label: what every edge into it brings (handlers: nothing),
  // from the largest solution down. Sweeps in label order visit only the
  // labels whose sources changed; each costs at most the edges, and a method
  // that has not settled after kMaxSweeps keeps nothing (and needs no checks).
  std::vector<std::vector<int>> into(entries), outOf(entries + 1);
  for (size_t i = 0; i < edges.size(); i++) {
    into[edges[i].to].push_back(static_cast<int>(i));
    outOf[edges[i].from].push_back(edges[i].to);
  }
  std::vector<uint32_t> in(entries + 1, ~0u);
  in[0] = 0;
  std::vector<bool> dirty(entries, true);
  for (int k = 0; k < entries; k++) {
    if (handler[k]) in[k + 1] = 0;
  }
  constexpr int kMaxSweeps = 64;
  bool changed = true;
  for (int sweep = 0; changed && sweep < kMaxSweeps; sweep++) {
    changed = false;
    for (int k = 0; k < entries; k++) {
      if (!dirty[k]) continue;
      dirty[k] = false;
      if (handler[k]) continue;
      uint32_t meet = into[k].empty() ? 0 : ~0u;
      for (int i : into[k]) meet &= (in[edges[i].from] & ~edges[i].kill) | edges[i].gen;
      if (meet != in[k + 1]) {
        in[k + 1] = meet;
        changed = true;
        for (int to : outOf[k + 1]) dirty[to] = true;
      }
    }
  }
  if (changed) {
    checks->clear();
    return result;
  }
  for (int k = 0; k < entries; k++) result[k] = in[k + 1];
  return result;
}

}  // namespace vylo
