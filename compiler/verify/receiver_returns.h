// Whether a method returns nothing but its receiver: every areturn comes
// right after an aload_0 that no branch or handler skips (no stack-map
// frame at the areturn), and local 0 is never stored. A call of such a
// method, when not dispatched, yields its receiver, which the call site has
// already found non-null: chained StringBuffer appends check it once.
#pragma once

#include "classes/class_info.h"
#include "compiler/classfile/bytecodes.h"

namespace vylo {

class ReceiverReturns {
 public:
  explicit ReceiverReturns(const MethodInfo& m) : code_(m.bytecode), possible_(!m.isStatic()) {}

  // The instruction at pc, in code order; hasFrame: a stack-map frame is there.
  void note(int pc, bool hasFrame) {
    int op = code_[pc];
    if (op == bc::areturn) {
      returns_ = true;
      if (hasFrame || previous_ != bc::aload_0) possible_ = false;
    }
    if (storesLocalZero(pc)) possible_ = false;
    previous_ = op;
  }

  bool onlyReceiver() const { return possible_ && returns_; }

 private:
  bool storesLocalZero(int pc) const {
    int op = code_[pc];
    if (op >= bc::istore_0 && op <= bc::astore_3) return (op - bc::istore_0) % 4 == 0;
    if ((op >= bc::istore && op <= bc::astore) || op == bc::iinc) return code_[pc + 1] == 0;
    if (op == bc::wide) {
      int widened = code_[pc + 1];
      bool store = (widened >= bc::istore && widened <= bc::astore) || widened == bc::iinc;
      return store && code_[pc + 2] == 0 && code_[pc + 3] == 0;
    }
    return false;
  }

  const std::vector<uint8_t>& code_;
  bool possible_;
  bool returns_ = false;
  int previous_ = -1;
};

}  // namespace vylo
