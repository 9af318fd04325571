// The method's frame in code: prologue (with the class-initialisation stub
// of a static initialiser), returns, yield points, the shared epilogue, the
// recorded code size and the exception table.
#include <algorithm>

#include "classes/constant_pool.h"
#include "classes/method_lookup.h"
#include "compiler/classfile/bytecodes.h"
#include "compiler/translate/method_translator.h"
#include "compiler/translate/tiny_methods.h"
#include "compiler/translate/translation_error.h"

namespace vylo {

using namespace arm;

namespace {

uint32_t bit(Reg r) { return 1u << r; }

}  // namespace

// ---------------------------------------------------------------- prologue and epilogue

void MethodTranslator::emitPrologue() {
  const FrameLayout& f = frame_;
  bool sync = f.isSynchronized, handlers = !ranges_.empty();
  codeStart_ = e_.pc();
  method_->code = codeStart_;
  remember(&method_->code);
  inStoreForm_.insert(method_);
  if (method_->is(methodflag::kClassInitializer)) {
    // Calling the method's code initialises the class once; the
    // initialiser proper is the class's static-initialiser entry.
    e_.loadLiteral(R0, objectLiteral(method_->klass));
    e_.emitCall(Cond::AL, false, Operand::entry(KernelEntry::EnsureInitialized));
    e_.dumpLiteralPool();
    method_->klass->staticInit = e_.pc();
    remember(&method_->klass->staticInit);
  }
  emitReturnBeforeFrame();
  // A synchronized frame gets its table-and-flags word only once its monitor
  // is entered (below); until then it is a plain frame.
  bool tableNow = handlers && !sync;
  // The frame word goes through ip: an STM storing its own base register
  // (not the lowest of the list) stores an unpredictable value.
  if (tableNow) {
    e_.loadLiteral(IP, {LiteralKind::ExceptionTable, Operand::of(0)});
  } else {
    e_.emitDM(ARMI_MOV, IP, fieldM(SP));
  }
  uint16_t list = f.spilledArgumentMask() | f.savedMask() | bit(FP) | bit(LR) | bit(IP);
  e_.emitBlock(blockTransfer(ARMI_STM, BlockMode::DB) | kWriteBack, SP, list);
  frameSave_ = e_.pc() - 4;
  frameRestores_.clear();
  for (int i = 0; i < f.argumentRegisters; i++) {
    Reg target = static_cast<Reg>(4 + f.lockRegisters + i);
    int j = f.argumentAt(i);
    if (j < 4) {
      e_.emitDM(ARMI_MOV, target, fieldM(static_cast<Reg>(j)));
    } else {
      e_.emitLSO(ARMI_LDR, target, SP, f.pushBytes + (j - 4) * 4);
    }
  }
  if (sync) {
    if (f.isStatic) {
      e_.loadLiteral(R4, objectLiteral(method_->klass));
    } else {
      e_.emitDM(ARMI_MOV, R4, fieldM(R0));
    }
  }
  e_.addImmediate(FP, SP, f.pushBytes, IP);
  frameSetUp_ = e_.pc() - 4;
  int M = f.belowSaved;
  if (M > frame::kUncheckedLeafFrame) {
    e_.addImmediate(R0, SP, -M, IP);
    e_.emitNM(ARMI_CMP, SL, fieldM(R0));
    trapIf(Cond::HI, KernelEntry::StackOverflowTrapLarge);
    e_.emitDM(ARMI_MOV, SP, fieldM(R0));
  } else {
    if (M > 0) e_.addImmediate(SP, SP, -M, IP);
    if (f.makesCalls) {
      e_.emitNM(ARMI_CMP, SL, fieldM(SP));
      trapIf(Cond::HI, KernelEntry::StackOverflowTrap);
    }
  }
  if (sync) {
    emitThinLock(true, R4);
    // Only now does the frame hold the monitor: an enter that throws (no
    // heap for an inflated monitor) must not make the unwinder release a
    // level the frame never took, the caller's.
    if (handlers) {
      e_.loadLiteral(IP, {LiteralKind::ExceptionTable, Operand::of(0)});
    } else {
      e_.emitDK(ARMI_MOV, IP, frame::kSynchronized);
    }
    e_.emitLSO(ARMI_STR, IP, FP, frame::kFrameWord);
  }
  if (method_->is(methodflag::kClassInitializer)) emitConstantStores();
}

// A method that starts by returning an int argument or a small constant
// when an argument compares so with a small constant or another argument
// (`if (k < 2) return k;`) makes that test and return before its frame:
// the path calls, polls, faults and stores nothing, so no unwinder,
// backtrace or collector needs a frame there. When the test fails the
// frame's code makes it again.
void MethodTranslator::emitReturnBeforeFrame() {
  const std::vector<uint8_t>& code = method_->bytecode;
  int length = static_cast<int>(code.size());
  if (frame_.isSynchronized || method_->is(methodflag::kClassInitializer) || frame_.returnWords != 1) return;
  int registers = std::min(frame_.argumentWords, 4);
  // An int argument's register (iload at pc), or a constant (MOV-able).
  struct Operand2 {
    int length = 0;
    int reg = -1;
    int32_t value = 0;
  };
  auto operandAt = [&](int pc) {
    Operand2 o;
    if (pc >= length) return o;
    int op = code[pc];
    if (op >= bc::iload_0 && op <= bc::iload_3) {
      o.reg = op - bc::iload_0, o.length = 1;
    } else if (op == bc::iload && pc + 1 < length) {
      o.reg = code[pc + 1], o.length = 2;
    } else if (op >= bc::iconst_m1 && op <= bc::iconst_5) {
      o.value = op - bc::iconst_0, o.length = 1;
    } else if (op == bc::bipush && pc + 1 < length) {
      o.value = static_cast<int8_t>(code[pc + 1]), o.length = 2;
    } else if (op == bc::sipush && pc + 2 < length) {
      o.value = static_cast<int16_t>(code[pc + 1] << 8 | code[pc + 2]), o.length = 3;
    }
    if (o.reg >= registers) o.length = 0;
    return o;
  };
  static const Cond kTaken[6] = {Cond::EQ, Cond::NE, Cond::LT, Cond::GE, Cond::GT, Cond::LE};
  Operand2 left = operandAt(0);
  if (left.length == 0 || left.reg < 0) return;
  int pc = left.length;
  Operand2 right;  // zero
  if (pc < length && code[pc] >= bc::if_icmpeq && code[pc] <= bc::if_icmple) {
    return;  // two operands, one pushed before: not this shape
  }
  if (!(pc < length && code[pc] >= bc::ifeq && code[pc] <= bc::ifle)) {
    right = operandAt(pc);
    if (right.length == 0) return;
    pc += right.length;
    if (!(pc < length && code[pc] >= bc::if_icmpeq && code[pc] <= bc::if_icmple)) return;
  }
  int branch = code[pc];
  Cond taken = kTaken[branch >= bc::if_icmpeq ? branch - bc::if_icmpeq : branch - bc::ifeq];
  pc += 3;
  Operand2 result = operandAt(pc);
  if (result.length == 0 || pc + result.length >= length || code[pc + result.length] != bc::ireturn) return;
  auto fits = [](uint32_t v) { return arm::encodeImmediate(v) >= 0; };
  uint32_t compared = static_cast<uint32_t>(right.value), returned = static_cast<uint32_t>(result.value);
  if (right.reg < 0 && !fits(compared) && !fits(0u - compared)) return;
  if (result.reg < 0 && !fits(returned) && !fits(~returned)) return;
  if (right.reg >= 0) {
    e_.emitNM(ARMI_CMP, static_cast<Reg>(left.reg), fieldM(static_cast<Reg>(right.reg)));
  } else if (arm::encodeImmediate(static_cast<uint32_t>(right.value)) >= 0) {
    e_.emitNK(ARMI_CMP, static_cast<Reg>(left.reg), static_cast<uint32_t>(right.value));
  } else {
    e_.emitNK(ARMI_CMN, static_cast<Reg>(left.reg), static_cast<uint32_t>(-right.value));
  }
  Cond returns = invert(taken);
  if (result.reg > 0) {
    e_.emitDM(ARMI_MOV, R0, fieldM(static_cast<Reg>(result.reg)), returns);
  } else if (result.reg < 0) {
    e_.loadConstant(R0, static_cast<uint32_t>(result.value), returns);
  }
  e_.emit(tiny::kReturn, returns);
}

// Monitor enter or exit of the object in r4 (a synchronized method's, never
// null) or r0 (monitorenter and monitorexit, maybe null): a free thin lock
// becomes this thread's on entry and this thread's single level becomes free
// on exit, in line (green threads switch only at calls). Anything else, a
// lock held elsewhere or entered again or inflated, or null, calls the
// kernel's entry, which tests again. Uses r0, r1 and ip.
void MethodTranslator::emitThinLock(bool enter, Reg object) {
  if (object == R0) {
    // Null reads as a lock word of 1: neither free nor any thread's.
    e_.testZero(R0);
    e_.emitLSO(ARMI_LDR, R1, R0, obj::kLock, Cond::NE);
    e_.emitDK(ARMI_MOV, R1, 1, Cond::EQ);
  } else {
    e_.emitLSO(ARMI_LDR, R1, object, obj::kLock);
  }
  e_.loadLiteral(IP, {LiteralKind::DataRef, Operand::variable(KernelVariable::CurrentThread)});
  e_.emitLSO(ARMI_LDR, IP, IP, 0);
  // r0 is free around a synchronized method's own enter and exit: set it
  // for the entry in any case, since the emulator charges every conditional
  // instruction like a branch.
  if (object != R0) e_.emitDM(ARMI_MOV, R0, fieldM(object));
  if (enter) {
    e_.testZero(R1);
    e_.emitLSO(ARMI_STR, IP, object, obj::kLock, Cond::EQ);
  } else {
    // This thread's single level: the words are equal, and their exclusive
    // or is the free word.
    e_.emitDNM(ARMI_EOR | kSetFlags, R1, R1, fieldM(IP));
    e_.emitLSO(ARMI_STR, R1, object, obj::kLock, Cond::EQ);
  }
  e_.emitCall(Cond::NE, true, Operand::entry(enter ? KernelEntry::MonitorEnter : KernelEntry::MonitorExit));
}

// The static initialiser first stores the ConstantValue of every static
// field that keeps one in storage.
void MethodTranslator::emitConstantStores() {
  for (const KniFieldID& f : ClassInfo::of(method_->klass)->fields) {
    if (!(f.access & fieldflag::kStoredConstant)) continue;
    uint32_t address = static_cast<uint32_t>(f.offset);
    e_.loadLiteral(R2, {LiteralKind::DataRef, names_->staticField(address)});
    if (type::isWide(f.type)) {
      e_.loadConstant(R0, f.value2);
      e_.loadConstant(R1, f.value);
      e_.emitLSO(ARMI_STR, R0, R2, 0);
      e_.emitLSO(ARMI_STR, R1, R2, 4);
      continue;
    }
    bool object = !type::isPrimitive(f.type) && f.value != 0;
    if (object) {
      e_.loadLiteral(R0, {LiteralKind::Object, names_->object(f.value)});
    } else {
      e_.loadConstant(R0, f.value);
    }
    uint32_t ins = (f.type == type::kBoolean || f.type == type::kByte) ? ARMI_STRB : ARMI_STR;
    if (f.type == type::kChar || f.type == type::kShort) {
      e_.emitLSXO(ARMI_STRH, R0, R2, 0);
    } else {
      e_.emitLSO(ins, R0, R2, 0);
    }
  }
}

void MethodTranslator::emitEpilogue() {
  const FrameLayout& f = frame_;
  if (f.isSynchronized) {
    emitThinLock(false, R4);
    if (f.returnWords > 0) e_.emitDM(ARMI_MOV, R0, fieldM(R5));
    if (f.returnWords > 1) e_.emitDM(ARMI_MOV, R1, fieldM(R6));
  } else if (f.makesCalls && loadedCalls_ >= 2) {
    emitYieldPoint();
  }
  emitFrameExit();
  saveOnlyNamedRegisters();
  e_.dumpLiteralPool();
  e_.emitTrampolines();
  e_.closeBlock();
}

// The frame's end: the saved registers back, and the return.
void MethodTranslator::emitFrameExit() {
  const FrameLayout& f = frame_;
  int drop = f.frameSize() - f.savedArea();
  uint16_t list = f.savedMask() | bit(FP) | bit(IP) | bit(PC);
  if (drop == 4) {
    list |= bit(R3);
  } else if (drop != 0) {
    e_.addImmediate(SP, SP, drop, IP);
  }
  e_.emitBlock(blockTransfer(ARMI_LDM, BlockMode::IA) | kWriteBack, SP, list);
  frameRestores_.push_back(e_.pc() - 4);
}

// A frame of saved registers only (no memory below them, no arguments in
// the caller's area or spilled, no monitor, no handlers) saves the
// registers of its arguments and locals and of the stack homes its code
// named, not all it was given: the save, the frame pointer's set-up and
// every restore are rewritten. Frames stay 8-byte aligned, and the
// kernel reads the count from fp and sp as before.
void MethodTranslator::saveOnlyNamedRegisters() {
  const FrameLayout& f = frame_;
  // A pad word pushed only to keep all six registers 8-byte aligned goes
  // with them (r0 in the save, r3 in the restores).
  bool padOnly = f.pushesPad && f.localsInMemory + f.stackArea + f.spilledArguments == 0;
  if (f.isSynchronized || !ranges_.empty() || f.belowSaved != 0 || f.spilledArguments != 0 ||
      (f.pushesPad && !padOnly) || f.argumentWords > 4 || !pieces_.empty() ||
      e_.error() != ArmEmitter::Error::None) {
    return;
  }
  int kept = f.lockRegisters + f.argumentRegisters + f.localRegisters + std::min(f.homesNamed, f.stackRegisters);
  if ((kept + 3) % 2 != 0) kept++;
  if (padOnly ? kept > f.savedRegisters : kept >= f.savedRegisters) return;
  CodeStore& store = e_.store();
  uint16_t oldMask = f.savedMask(), newMask = static_cast<uint16_t>(((1u << kept) - 1) << 4);
  uint16_t oldSave = oldMask | (padOnly ? bit(R0) : 0), oldRestore = oldMask | (padOnly ? bit(R3) : 0);
  uint32_t oldSetUp = 0xe28db000u | static_cast<uint32_t>(f.pushBytes);  // ADD fp, sp, #pushBytes
  if (f.pushBytes > 255 || store.readInt(frameSetUp_) != oldSetUp) return;
  auto rewrite = [&](uint32_t at, uint16_t old, bool apply) {
    uint32_t word = store.readInt(at);
    if ((word & old) != old) return false;
    if (apply) store.storeInt(at, (word & ~static_cast<uint32_t>(old)) | newMask);
    return true;
  };
  for (bool apply : {false, true}) {
    bool ok = rewrite(frameSave_, oldSave, apply);
    for (uint32_t at : frameRestores_) ok = ok && rewrite(at, oldRestore, apply);
    if (!ok) return;
  }
  store.storeInt(frameSetUp_, 0xe28db000u | static_cast<uint32_t>(4 * (kept + 3)));
}

// Whether a return may end the frame where it stands: any but a
// synchronized method's, which leaves its monitor in the epilogue. A return
// in place polls as the epilogue does once two calls of loaded methods lie
// before it: a path to it passes no later call but through a loop's
// polling back edge.
bool MethodTranslator::returnsInPlace() const { return !frame_.isSynchronized; }

// The size field: the code size, or with pieces recorded the number of the
// method's first (start, end) pair.
void MethodTranslator::recordCodeSize() {
  uint32_t end = e_.pc();
  if ((compileFlags_ & kRecordPieces) && (!pieces_.empty() || end - codeStart_ >= 0x10000)) {
    pieces_.emplace_back(blockStart_, end);
    int first = -1;
    for (const auto& [start, stop] : pieces_) {
      int pair = MethodLookup::addCodePiece(start, stop);
      unpublishedPieces_.push_back(pair);
      if (first < 0) first = pair;
    }
    MethodLookup::addCodePiece(0, 0);
    method_->size = static_cast<uint16_t>(first);
    method_->access |= methodflag::kCodeInPieces;
    return;
  }
  method_->size = static_cast<uint16_t>(std::min<uint32_t>(end - codeStart_, 0xffff));
}

void MethodTranslator::writeExceptionTable(uint32_t tableLiteral) {
  CodeStore& store = e_.store();
  auto catchClass = [&](int entry) {
    int index = ranges_.catchTypeIndex(entry);
    if (index == 0) return Literal{LiteralKind::Int, Operand::of(0)};  // catches everything
    return objectLiteral(pool_->resolveClass(index, true));
  };
  // The parts from the last: each but the last links to the one after it.
  uint32_t records = ranges_.recordCount(), part = ExceptionRanges::kPartRecords;
  uint32_t table = 0;
  bool ok = true;
  for (uint32_t first = (records == 0 ? 0 : (records - 1) / part * part);; first -= part) {
    uint32_t count = std::min(part, records - first);
    uint32_t bytes = ExceptionRanges::kRecordBytes * count + (table == 0 ? 4 : ExceptionRanges::kLinkBytes);
    uint32_t at = store.allocate(method_, bytes, bytes);
    if (at == 0) raise(linkerr::outOfMemory());
    ok = ok && ranges_.write(store, at, first, count, catchClass);
    uint32_t end = at + ExceptionRanges::kRecordBytes * count;
    if (table == 0) {
      store.storeInt(end, 0);
    } else {
      store.storeInt(end, ExceptionRanges::kLinkStart);
      ok = ok && store.storeLiteral(end + 4, {LiteralKind::CodeAddress, Operand::of(table)});
    }
    store.setUsage(method_, at + bytes);
    table = at;
    if (first == 0) break;
  }
  uint32_t flags = frame::kHasHandlers | (frame_.isSynchronized ? frame::kSynchronized : 0);
  if (!ok || tableLiteral == 0 ||
      !store.storeLiteral(tableLiteral, {LiteralKind::CodeAddress, Operand::of(table + flags)})) {
    translationError("exception table not written");
  }
}

// ---------------------------------------------------------------- returns

bool MethodTranslator::translateReturn(int op) {
  int words = bc::info(op).pops;  // the value returned
  if (frame_.isSynchronized) {
    for (int k = 0; k < words; k++) {
      Reg r = stack_->inRegister(stack_->depth() - words + k, bit(R5) | bit(R6));
      (void)r;
    }
    for (int k = 0; k < words; k++) {
      Slot& s = stack_->at(stack_->depth() - words + k);
      e_.emitDM(ARMI_MOV, static_cast<Reg>(R5 + k), fieldM(static_cast<Reg>(s.value)));
    }
  } else if (words > 0) {
    if (accumulator_ >= 0) {
      // What the tail calls' jumps added (tail_calls.h), straight into r0.
      int top = stack_->depth() - 1;
      Reg v = stack_->forReading(top);
      Reg sum;
      int offset;
      if (!frame_.localRegister(accumulator_, &sum, &offset)) {
        sum = stack_->scratch(1, bit(v) | bit(R0));
        loadLocal(e_, frame_, accumulator_, sum);
      }
      e_.emitDNM(ARMI_ADD, R0, v, fieldM(sum));
      stack_->at(top) = Slot{Where::Register, R0, stacktype::kInt};
    }
    stack_->placeArguments(words);
  }
  stack_->clear();
  if (nextPc_ < static_cast<int>(method_->bytecode.size())) {
    if (returnsInPlace()) {
      if (frame_.makesCalls && loadedCalls_ >= 2) emitYieldPoint();
      emitFrameExit();
    } else {
      returnLabel_ = e_.emitBranch(Cond::AL, false, returnLabel_);
    }
  }
  return false;
}

// ---------------------------------------------------------------- yield points

void MethodTranslator::emitYieldPoint() {
  // The kernel's stub keeps r0-r3; values in ip and lr go home first so
  // nothing depends on ip surviving it.
  stack_->spillRegisters(bit(IP) | bit(LR));
  e_.loadLiteral(LR, {LiteralKind::DataRef, Operand::variable(KernelVariable::RescheduleFlag)});
  e_.emitLSO(ARMI_LDR, LR, LR, 0);
  e_.testZero(LR);
  trapIf(Cond::NE, KernelEntry::YieldPoint);
  forgetMemoryFacts();
}

}  // namespace vylo
