// Library natives whose common case is a few instructions: the call site
// does that case itself and calls the native for the rest. What it saves is
// the call and above all the return, an indirect jump, which the host's
// translator of this code pays for with a lookup costing as much as a few
// dozen plain instructions. The arguments are placed as for the call.
#include "classes/linker.h"
#include "classes/method_lookup.h"
#include "compiler/translate/method_translator.h"
#include "vm/object_layout.h"

namespace vylo {

using namespace arm;

namespace {

// Copies and hashes up to these many characters inline; longer texts go to
// the native, whose unrolled loops are faster per character.
constexpr int kShortCopy = 8;
constexpr int kShortHash = 32;

enum class Intrinsic { None, CopyChars, StringHashCode };

Intrinsic intrinsicOf(const MethodInfo& callee) {
  if (!callee.is(methodflag::kLeafNative) || Linker::nameOf(callee.klass) != "java.lang.String") {
    return Intrinsic::None;
  }
  std::string name = MethodLookup::nameOf(callee);
  if (name == "copyChars" && callee.isStatic()) return Intrinsic::CopyChars;
  if (name == "hashCode" && !callee.isStatic()) return Intrinsic::StringHashCode;
  return Intrinsic::None;
}

}  // namespace

// String.copyChars(src, srcFirst, dst, dstFirst, count), its indices checked
// by the caller: r0-r3 and the outgoing word at sp. One to eight characters
// go by a loop here, unless dst is the String's own array (the native
// orders an overlapping copy). The native's call comes first, so that the
// short copy falls through to what follows.
void MethodTranslator::emitCopyCharsIntrinsic(MethodInfo& callee) {
  e_.emitLSO(ARMI_LDR, LR, R0, str::kValue);
  e_.emitLSO(ARMI_LDR, IP, SP, 0);
  e_.emitNM(ARMI_CMP, LR, fieldM(R2));
  e_.emitDNK(ARMI_SUB, IP, IP, 1);
  e_.emitDK(ARMI_MOV, IP, kShortCopy, Cond::EQ);
  e_.emitNK(ARMI_CMP, IP, kShortCopy - 1);  // unsigned: no characters is many
  uint32_t inPlace = e_.emitBranch(Cond::LS, false, 0);
  callMethodDirect(callee);
  uint32_t done = e_.emitBranch(Cond::AL, false, 0);
  e_.bindLabel(inPlace);
  e_.emitLSO(ARMI_LDR, R0, R0, str::kOffset);
  e_.emitNK(ARMI_CMP, LR, 0);
  e_.emitDNM(ARMI_ADD, R0, R0, fieldM(LR), Cond::NE);  // a ROM string's offset is an address
  e_.emitDNM(ARMI_ADD, R0, R0, shiftedByImmediate(R1, Shift::LSL, 1));
  e_.emitDNK(ARMI_ADD, R2, R2, array::kData);
  e_.emitDNM(ARMI_ADD, R2, R2, shiftedByImmediate(R3, Shift::LSL, 1));
  uint32_t loop = e_.pc();
  e_.emitLSXO(ARMI_LDRH & ~kPreIndex, R1, R0, 2);
  e_.emitLSXO(ARMI_STRH & ~kPreIndex, R1, R2, 2);
  e_.emitDNK(ARMI_SUB | kSetFlags, IP, IP, 1);
  e_.emitBranch(Cond::PL, false, loop);
  e_.bindLabel(done);
}

// String.hashCode() of the String in r0 (not null): 31 * h + c over up to
// kShortHash characters here.
void MethodTranslator::emitStringHashIntrinsic(MethodInfo& callee) {
  e_.emitLSO(ARMI_LDR, IP, R0, str::kCount);
  e_.emitLSO(ARMI_LDR, LR, R0, str::kValue);
  e_.emitLSO(ARMI_LDR, R1, R0, str::kOffset);
  e_.emitNK(ARMI_CMP, IP, kShortHash);
  uint32_t inPlace = e_.emitBranch(Cond::LS, false, 0);
  callMethodDirect(callee);
  uint32_t done = e_.emitBranch(Cond::AL, false, 0);
  e_.bindLabel(inPlace);
  e_.emitNK(ARMI_CMP, LR, 0);
  e_.emitDNM(ARMI_ADD, R1, R1, fieldM(LR), Cond::NE);
  e_.emitDK(ARMI_MOV, R0, 0);
  e_.emitDNK(ARMI_SUB | kSetFlags, IP, IP, 1);
  done = e_.emitBranch(Cond::MI, false, done);  // no characters
  uint32_t loop = e_.pc();
  e_.emitLSXO(ARMI_LDRH & ~kPreIndex, R2, R1, 2);
  e_.emitDNM(ARMI_RSB, R0, R0, shiftedByImmediate(R0, Shift::LSL, 5));
  e_.emitDNM(ARMI_ADD, R0, R0, fieldM(R2));
  e_.emitDNK(ARMI_SUB | kSetFlags, IP, IP, 1);
  e_.emitBranch(Cond::PL, false, loop);
  e_.bindLabel(done);
}

// The call of a statically bound callee that has an inline form, done in
// place; false when it has none.
bool MethodTranslator::emitIntrinsic(MethodInfo& callee) {
  switch (intrinsicOf(callee)) {
    case Intrinsic::CopyChars: emitCopyCharsIntrinsic(callee); return true;
    case Intrinsic::StringHashCode: emitStringHashIntrinsic(callee); return true;
    case Intrinsic::None: break;
  }
  return false;
}

}  // namespace vylo
