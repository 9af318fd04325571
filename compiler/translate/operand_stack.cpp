#include "compiler/translate/operand_stack.h"

#include "classes/link_error.h"
#include "compiler/translate/check_facts.h"
#include "compiler/translate/translation_error.h"

namespace vylo {

using namespace arm;

namespace {

constexpr Reg kRotation[6] = {R0, R1, R2, R3, IP, LR};

uint32_t bit(Reg r) { return 1u << r; }

}  // namespace

int OperandStack::homeOffset(int i, Reg* reg) const {
  int offset = 0;
  if (!frame_.homeRegister(i, reg, &offset)) *reg = PC;  // PC: in memory
  return offset;
}

bool OperandStack::maySpill(int i) const {
  Reg home;
  int offset = homeOffset(i, &home);
  if (home != PC) return true;
  for (int written : outgoingWritten_) {
    if (written == offset) return false;
  }
  return true;
}

uint32_t OperandStack::liveRegisters() const {
  uint32_t mask = 0;
  forEachUnsettled(depth(), [&](int, const Slot& s) {
    if (s.where == Where::Register) mask |= 1u << s.value;
  });
  return mask;
}

Reg OperandStack::scratch(int start, uint32_t exclude) {
  for (;;) {
    uint32_t taken = liveRegisters() | exclude | reserved_;
    for (int k = 0; k < 6; k++) {
      Reg r = kRotation[(start + k) % 6];
      if (!(taken & bit(r))) return r;
    }
    // All taken: the lowest slot held in a scratch register goes home,
    // unless its home is an outgoing argument word already placed.
    int victim = -1;
    forEachUnsettled(depth(), [&](int i, const Slot& s) {
      if (victim < 0 && s.where == Where::Register && (kScratchMask & (1u << s.value)) &&
          !(exclude & (1u << s.value)) && maySpill(i)) {
        victim = i;
      }
    });
    if (victim < 0) translationError("no scratch register free");
    spillToHome(victim, exclude);
  }
}

void OperandStack::loadInto(int i, Reg target) {
  Slot& s = at(i);
  switch (s.where) {
    case Where::Local: loadLocal(e_, frame_, s.value, target); break;
    case Where::Constant: e_.loadConstant(target, static_cast<uint32_t>(s.value)); break;
    case Where::Object:
      e_.loadLiteral(target, {LiteralKind::Object, names_.object(static_cast<uint32_t>(s.value))});
      break;
    case Where::Home: {
      Reg home;
      int offset = homeOffset(i, &home);
      if (home == PC) {
        loadFrameWord(e_, target, offset);
      } else if (home != target) {
        e_.emitDM(ARMI_MOV, target, fieldM(home));
      }
      break;
    }
    case Where::Register:
      if (s.value != target) e_.emitDM(ARMI_MOV, target, fieldM(static_cast<Reg>(s.value)));
      break;
  }
}

Reg OperandStack::inRegister(int i, uint32_t exclude) {
  Slot& s = at(i);
  if (s.where == Where::Register) return static_cast<Reg>(s.value);
  Reg r = scratch(i & 3, exclude);
  loadInto(i, r);
  s.where = Where::Register;
  s.value = r;
  return r;
}

Reg OperandStack::forReading(int i, uint32_t exclude) {
  const Slot& s = at(i);
  Reg r;
  int offset;
  if (s.where == Where::Local && frame_.localRegister(s.value, &r, &offset)) return r;
  if (s.where == Where::Home && frame_.homeRegister(i, &r, &offset)) return r;
  return inRegister(i, exclude);
}

void OperandStack::detachFromHome(int i, uint32_t exclude) {
  Slot& s = at(i);
  if (s.where != Where::Home) return;
  Reg home;
  homeOffset(i, &home);
  if (home == PC) {
    inRegister(i, exclude);
  } else {
    s.where = Where::Register;
    s.value = home;
  }
}

void OperandStack::spillToHome(int i, uint32_t exclude) {
  Slot& s = at(i);
  if (s.where == Where::Home) return;
  Reg home;
  int offset = homeOffset(i, &home);
  if (home != PC) {
    loadInto(i, home);
  } else {
    Reg r = s.where == Where::Register ? static_cast<Reg>(s.value) : inRegister(i, exclude);
    storeFrameWord(e_, r, offset, liveRegisters() | exclude);
  }
  s.where = Where::Home;
  s.value = i;
}

void OperandStack::spillBelow(int arguments) {
  checkedTop(arguments);
  std::vector<int> spilled;
  forEachUnsettled(depth() - arguments, [&](int i, const Slot& s) {
    if (s.where == Where::Register && (kScratchMask & (1u << s.value))) spilled.push_back(i);
  });
  for (int i : spilled) spillToHome(i);
}

void OperandStack::spillRegisters(uint32_t mask) {
  std::vector<int> spilled;
  forEachUnsettled(depth(), [&](int i, const Slot& s) {
    if (s.where == Where::Register && (mask & (1u << s.value))) spilled.push_back(i);
  });
  for (int i : spilled) spillToHome(i);
}

void OperandStack::forgetKeysOf(int j) {
  forEachUnsettled(depth(), [&](int, Slot& s) {
    if (CheckFacts::namesLocal(s.key, j)) s.key = 0;
  });
}

bool OperandStack::replaceKey(int32_t from, int32_t to) {
  bool found = false;
  forEachUnsettled(depth(), [&](int, Slot& s) {
    if (s.key == from) {
      s.key = to;
      found = true;
    }
  });
  return found;
}

bool OperandStack::holdsKey(int32_t key) {
  bool found = false;
  forEachUnsettled(depth(), [&](int, Slot& s) { found = found || s.key == key; });
  return found;
}

void OperandStack::forgetFieldKeys() {
  forEachUnsettled(depth(), [&](int, Slot& s) {
    if (CheckFacts::hasField(s.key)) s.key = 0;
  });
}

void OperandStack::materializeLocal(int j, int end) {
  if (end < 0) end = depth();
  std::vector<int> copies;
  forEachUnsettled(end, [&](int i, const Slot& s) {
    if (s.where == Where::Local && s.value == j) copies.push_back(i);
  });
  for (int i : copies) inRegister(i);
}

void OperandStack::settle() {
  int from = std::max(unsettledFrom(), kFirstSettled);
  if (depth() - from <= kUnsettledWindow) return;
  int end = depth() - kUnsettledWindow / 2;
  for (int i = from; i < end; i++) {
    settled_ = i;  // the scans of each spill start at i
    spillToHome(i);
    slots_[i].key = 0;
  }
  settled_ = end;
}

// Parallel move: a value moves once no pending move still reads its target;
// a cycle is broken through a free scratch register.
void OperandStack::moveToRegisters(const std::vector<int>& slots, const std::vector<Reg>& targets) {
  std::vector<bool> done(slots.size(), false);
  uint32_t targetMask = 0;
  for (Reg t : targets) targetMask |= bit(t);
  for (size_t remaining = slots.size(); remaining > 0;) {
    bool progress = false;
    for (size_t k = 0; k < slots.size(); k++) {
      if (done[k]) continue;
      bool blocked = false;
      for (size_t m = 0; m < slots.size(); m++) {
        const Slot& other = at(slots[m]);
        if (m != k && !done[m] && other.where == Where::Register && other.value == targets[k]) blocked = true;
      }
      if (blocked) continue;
      loadInto(slots[k], targets[k]);
      at(slots[k]).where = Where::Register;
      at(slots[k]).value = targets[k];
      done[k] = true;
      remaining--;
      progress = true;
    }
    if (progress) continue;
    for (size_t k = 0; k < slots.size(); k++) {
      if (done[k] || at(slots[k]).where != Where::Register) continue;
      Reg free = scratch(slots[k] & 3, targetMask);
      loadInto(slots[k], free);
      at(slots[k]).value = free;
      break;
    }
  }
}

// Words beyond the fourth go to the outgoing area at the stack's low end,
// where the homes of high stack slots also lie. A word is written once no
// argument still to be read has its home there; words already in registers
// go first, which frees their registers for the others. A pair whose words
// each sit in the other's home is broken by taking one into a register.
// When registers run short a value goes to its home, except into a word
// already written or the one being written (maySpill); there is always
// such a value, since a word whose home was written over is ready and would
// have gone first.
void OperandStack::placeArguments(int arguments) {
  int first = depth() - checkedTop(arguments);
  outgoingWritten_.clear();
  std::vector<bool> done(arguments, false);
  auto homeIsAt = [&](int m, int offset) {
    Reg home;
    const Slot& s = at(first + m);
    return s.where == Where::Home && homeOffset(first + m, &home) == offset && home == PC;
  };
  auto ready = [&](int k) {
    for (int m = 4; m < arguments; m++) {
      if (m != k && !done[m] && homeIsAt(m, (k - 4) * 4)) return false;
    }
    return true;
  };
  auto write = [&](int k) {
    outgoingWritten_.push_back((k - 4) * 4);
    e_.emitLSO(ARMI_STR, forReading(first + k, 0xf), SP, (k - 4) * 4);
    at(first + k) = Slot{};  // consumed: its register is free again
    done[k] = true;
  };
  for (int remaining = arguments - 4; remaining > 0; remaining--) {
    int pick = -1;
    for (int k = 4; k < arguments && pick < 0; k++) {
      if (!done[k] && ready(k) && at(first + k).where == Where::Register) pick = k;
    }
    for (int k = 4; k < arguments && pick < 0; k++) {
      if (!done[k] && ready(k)) pick = k;
    }
    if (pick < 0) {  // a cycle: one blocked word into a register frees its home
      int blocked = -1;
      for (int k = 4; k < arguments && blocked < 0; k++) {
        if (!done[k] && at(first + k).where == Where::Home) blocked = k;
      }
      if (blocked < 0) translationError("outgoing arguments in no order");
      inRegister(first + blocked, 0xf);
      remaining++;
      continue;
    }
    write(pick);
  }
  std::vector<int> slots;
  std::vector<Reg> targets;
  for (int k = 0; k < arguments && k < 4; k++) {
    slots.push_back(first + k);
    targets.push_back(static_cast<Reg>(k));
  }
  moveToRegisters(slots, targets);
  outgoingWritten_.clear();
}

void OperandStack::makeCanonical(int keepTop) {
  int n = depth() - checkedTop(keepTop);
  // Kept values out of the way of r0/r1.
  for (int i = n; i < depth(); i++) {
    Slot& s = at(i);
    if (s.where == Where::Register && s.value < n && s.value <= R1) {
      Reg r = scratch(i & 3, 0x3);
      loadInto(i, r);
      s.value = r;
    }
  }
  for (int i = std::max(unsettledFrom(), kFirstSettled); i < n; i++) spillToHome(i);
  std::vector<int> slots;
  std::vector<Reg> targets;
  for (int i = 0; i < n && i < 2; i++) {
    slots.push_back(i);
    targets.push_back(static_cast<Reg>(i));
  }
  moveToRegisters(slots, targets);
}

void OperandStack::setCanonical(int n) {
  setDepth(n);
  settled_ = kFirstSettled;
  for (int i = 0; i < n; i++) {
    Slot& s = at(i);
    s.nonNull = false;
    s.arrayLength = -1;
    s.key = 0;
    s.atMost = -1;
    if (i < 2) {
      s.where = Where::Register;
      s.value = i;
    } else {
      s.where = Where::Home;
      s.value = i;
    }
  }
  settled_ = std::max(n, kFirstSettled);
}

}  // namespace vylo
