// OperandStack: the virtual operand stack of the method being translated.
// It keeps one descriptor per stack word saying where its value is now. Pushing
// constants, local loads and results records a descriptor and emits nothing; a
// value goes into a register only when an instruction needs it there.
//
// Scratch registers rotate r0, r1, r2, r3, ip, lr, starting at slot & 3; a
// register holding a live stack value is skipped, and when all six are
// taken the lowest such slot is spilled to its home. Calls keep only the
// callee-saved registers and frame words; at labels the state is canonical:
// slots 0 and 1 in r0 and r1, every higher slot in its home.
//
// A deep stack is settled between instructions: the slots from 2 up to a
// few dozen below the top go to their homes, so the scans over the stack
// (live registers, lazy copies of a local, keys) see only the top and
// slots 0 and 1, and a method that keeps 60,000 words on its stack costs
// its length, not its length times its depth.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "classes/link_error.h"
#include "compiler/arm/arm_emitter.h"
#include "compiler/translate/code_names.h"
#include "compiler/translate/frame_access.h"
#include "compiler/translate/frame_layout.h"

namespace vylo {

enum class Where : uint8_t {
  Local = 5,     // a lazy copy of local `value`
  Constant = 6,  // the integer `value`
  Object = 7,    // a non-null reference constant (an object address or id)
  Home = 8,      // the slot's home
  Register = 9,  // register `value`
};

// Type codes on the stack: the class-file type codes, with the high words of
// two-word values apart.
namespace stacktype {
constexpr int8_t kReference = 2;
constexpr int8_t kDoubleHigh = 3;
constexpr int8_t kFloat = 6;
constexpr int8_t kDouble = 7;
constexpr int8_t kInt = 10;
constexpr int8_t kLong = 11;
constexpr int8_t kLongHigh = 15;
}  // namespace stacktype

struct Slot {
  Where where = Where::Constant;
  int32_t value = 0;
  int8_t type = stacktype::kInt;
  bool nonNull = false;  // a reference known not to be null
  int32_t arrayLength = -1;  // a fresh array of known length
  int32_t key = 0;           // identity for the check facts (check_facts.h), 0 when none
  int32_t atMost = -1;       // an int known to lie in [0, atMost]; -1 when not known
};

class OperandStack {
 public:
  using Reg = arm::Reg;
  static constexpr uint32_t kScratchMask = 0x500f;  // r0-r3, ip, lr

  OperandStack(ArmEmitter& emitter, const FrameLayout& frame, const CodeNames& names)
      : e_(emitter), frame_(frame), names_(names) {}

  int depth() const { return static_cast<int>(slots_.size()); }
  // Bytecode that over- or underflows its stack is a class format error.
  // The translator also meets code no verifier has seen, so every access by
  // index and every count of top slots is checked here.
  Slot& at(int i) {
    if (i < 0 || i >= depth()) formatError();
    if (i < settled_ && i >= kFirstSettled) settled_ = i;  // the caller may change it
    return slots_[i];
  }
  Slot& top(int fromTop = 0) { return at(depth() - 1 - fromTop); }
  // Run-time calls push their class argument above max_stack: 3 spare slots.
  static constexpr int kSpareSlots = 3;
  void push(Slot s) {
    if (depth() >= frame_.maxStack + kSpareSlots) formatError();
    slots_.push_back(s);
  }
  void pushConstant(int32_t v, int8_t type) { push({Where::Constant, v, type}); }
  void pushRegister(Reg r, int8_t type) { push({Where::Register, r, type}); }
  void pushLocal(int j, int8_t type, bool nonNull) { push({Where::Local, j, type, nonNull, -1, j + 1}); }
  Slot pop() {
    Slot s = top();
    slots_.pop_back();
    settled_ = std::min(settled_, depth());
    return s;
  }
  void drop(int n) {
    slots_.resize(slots_.size() - checkedTop(n));
    settled_ = std::min(settled_, depth());
  }
  // Between instructions, when the stack is deep: its slots below the top
  // few dozen go home.
  void settle();
  // n, when the stack holds at least n slots.
  int checkedTop(int n) const {
    if (n < 0 || n > depth()) formatError();
    return n;
  }
  void clear() {
    slots_.clear();
    settled_ = kFirstSettled;
  }
  void setDepth(int n) {
    if (n < 0 || n > frame_.maxStack) formatError();
    slots_.resize(n);
    settled_ = std::min(settled_, depth());
  }

  // Registers that hold live stack values.
  uint32_t liveRegisters() const;
  // A free scratch register, starting the rotation at `start`; never one
  // of `reserved` (a value the code keeps there for a while).
  Reg scratch(int start, uint32_t exclude = 0);
  void reserve(uint32_t registers) { reserved_ = registers; }
  // The register holding slot i's value, loading it into a scratch register
  // when needed (the slot then lives there).
  Reg inRegister(int i, uint32_t exclude = 0);
  // A register with slot i's value for an immediate read: a local's or a
  // home's own register is used as it is, without a copy.
  Reg forReading(int i, uint32_t exclude = 0);
  // Writes slot i's value into `target`.
  void loadInto(int i, Reg target);
  // A value in its home is described by its register (loaded into one when
  // the home is in memory), so the slot may move to another stack index.
  void detachFromHome(int i, uint32_t exclude = 0);
  // Moves slot i into its home; a far home is written through a register
  // outside `exclude` and the live ones.
  void spillToHome(int i, uint32_t exclude = 0);

  // Before a call whose arguments are the top `arguments` words: values below
  // them in scratch registers go to their homes.
  void spillBelow(int arguments);
  // Moves the top `arguments` words into r0-r3 and the outgoing area.
  void placeArguments(int arguments);
  // Values held in these registers move to their homes (yield points).
  void spillRegisters(uint32_t mask);
  // Makes slots [0, depth - keepTop) canonical; the top keepTop slots stay
  // where they are, moved away from r0/r1 when those are needed.
  void makeCanonical(int keepTop = 0);
  // The descriptors of the canonical state, without code (after a transfer).
  void setCanonical(int depth);
  // Lazy copies of local j in slots below `end` (all by default) become real
  // values, before the local changes.
  void materializeLocal(int j, int end = -1);
  // Local j changed: values keyed on it lose their key.
  void forgetKeysOf(int j);
  // Slots keyed `from` are keyed `to` instead; false when there were none.
  bool replaceKey(int32_t from, int32_t to);
  bool holdsKey(int32_t key);
  // Memory may have changed: keys that name a field go.
  void forgetFieldKeys();

 private:
  // Slots [kFirstSettled, settled_) are in their homes without keys (those
  // beyond the depth aside); only the others need scanning.
  static constexpr int kFirstSettled = 2;
  static constexpr int kUnsettledWindow = 64;
  int unsettledFrom() const { return std::min(std::max(settled_, kFirstSettled), depth()); }
  template <typename Visit>
  void forEachUnsettled(int end, Visit visit) {
    for (int i = 0; i < end && i < kFirstSettled; i++) visit(i, slots_[i]);
    for (int i = std::max(unsettledFrom(), kFirstSettled); i < end; i++) visit(i, slots_[i]);
  }
  template <typename Visit>
  void forEachUnsettled(int end, Visit visit) const {
    for (int i = 0; i < end && i < kFirstSettled; i++) visit(i, slots_[i]);
    for (int i = std::max(unsettledFrom(), kFirstSettled); i < end; i++) visit(i, slots_[i]);
  }

  void moveToRegisters(const std::vector<int>& slots, const std::vector<Reg>& targets);
  int homeOffset(int i, Reg* reg) const;
  // Whether slot i may go to its home now: not when that home is an
  // outgoing argument word already written or being written.
  bool maySpill(int i) const;

  ArmEmitter& e_;
  const FrameLayout& frame_;
  const CodeNames& names_;
  std::vector<Slot> slots_;
  uint32_t reserved_ = 0;
  int settled_ = kFirstSettled;
  // Offsets of the outgoing words written (or being written) by the current
  // placement: homes of high stack slots may lie there.
  std::vector<int> outgoingWritten_;
};

}  // namespace vylo
