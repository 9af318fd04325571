/*
 * Turns the bytecode of a class's methods into ARM code, one forward pass per method: prologue,
 * instructions in pc order, one shared epilogue, then the exception table if there are handlers.
 * While it runs, stack_ tracks where operand values are, ranges_ the code covered by handlers and
 * labels_ one label per stack-map entry; translate() sets them up anew for each method. When
 * translation fails, compileMethod has failMethod emit a stub that branches to a trap, so that
 * waiting callers can still be given an address. finishRun settles the callees still pending and
 * finishes the store.
 */
#include "compiler/method_translator.h"

#include <algorithm>

#include "compiler/bytecodes.h"
#include "compiler/class_file_parser.h"
#include "compiler/constant_pool.h"
#include "compiler/descriptor_codec.h"
#include "compiler/linker.h"
#include "compiler/method_lookup.h"

namespace vylo {

using namespace arm;

namespace {

uint32_t bit(Reg r) { return 1u << r; }

}  // namespace

bool containsInvocation(const MethodInfo& m) {
  const std::vector<uint8_t>& code = m.bytecode;
  int length = static_cast<int>(code.size());
  for (int pc = 0; pc < length;) {
    int op = code[pc];
    if (op >= bc::invokevirtual && op <= bc::invokeinterface) return true;
    // Steps by whole instructions, so an operand byte that happens to equal an invoke opcode is
    // not taken for a call.
    int n = bc::instructionLength(code.data(), length, pc);
    if (n <= 0) return true;  // malformed: the translation will say so
    pc += n;
  }
  return false;
}

// ---------------------------------------------------------------- driver

bool MethodTranslator::compileClass(ClassDescriptor* cls) {
  ClassInfo* info = ClassInfo::of(cls);
  if (info == nullptr) return false;
  pool_ = info->pool.get();
  for (MethodInfo& m : info->methods) {
    compileMethod(m);
    if (m.is(methodflag::kConstructor) && m.descriptor == method::kVoidNoArgs && !chain::isPending(m.code)) {
      cls->constructor = m.code;
      // Access bits 0 and 1 land in flag bits 14 and 15: access 1 gives 0x4000, access 2 gives
      // 0x8000. The old pair is cleared first.
      cls->flags = (cls->flags & ~(cls::kCtorAnyPackage | cls::kCtorNotFromOtherClass)) |
                   (m.access & 3) << 14;
    }
  }
  pool_ = nullptr;
  // Reports the emitter's state only; methods that were replaced by a trap are counted in
  // failures_.
  return e_.error() == ArmEmitter::Error::None;
}

void MethodTranslator::compileMethod(MethodInfo& m) {
  // While a method is pending, its code field is the head of the chain of calls waiting for it.
  // The head must be saved here because emitPrologue overwrites the field with the start address.
  uint32_t waiting = chain::isPending(m.code) ? m.code : 0;
  if (m.bytecode.empty()) {
    // Abstract or native: natives keep their bound function.
    if (waiting != 0) {
      m.code = 0;
      e_.patchCallsToTrap(waiting, TrampolineTable::kErrorTrap);
    }
    return;
  }
  method_ = &m;
  if (pool_ == nullptr) pool_ = ClassInfo::of(m.klass)->pool.get();
  LinkContextScope context(Linker::nameOf(m.klass), m.nameId);
  lastError_.reset();
  LinkStatus status = guard([&] { translate(); });
  lastEmitterError_ = e_.error();
  // The emitter records errors without raising them, so a translation that came back normally can
  // still have failed.
  if (!status && e_.error() != ArmEmitter::Error::None) status = LinkError{LinkError::kError, {}};
  if (status) {
    failMethod(*status);
  }
  // Runs after a failure as well, which sends the waiting calls to the trap stub.
  if (waiting != 0) e_.patchCalls(waiting, m.code);
  method_ = nullptr;
}

// The method's code becomes a branch to the trap for its error.
void MethodTranslator::failMethod(const LinkError& error) {
  // Blocks opened from here on must not be entered in the failed translation's ranges_ and
  // pieces_.
  e_.setBlockListener(nullptr);
  lastError_ = error;
  failures_++;
  e_.recover();
  e_.closeBlock();
  if (!e_.openBlock(method_, 32, 32)) return;
  uint32_t start = e_.pc();
  KernelEntry trap = trapKindFor(&error) == kTrapNoClassDef ? KernelEntry::NoClassDefTrap : KernelEntry::ErrorTrap;
  if (method_->is(methodflag::kClassInitializer)) {
    // The initialiser keeps its stub, and its class's initialiser entry
    // becomes the trap: the first use of the class raises the error.
    e_.loadLiteral(R0, objectLiteral(method_->klass));
    e_.emitCall(Cond::AL, false, Operand::entry(KernelEntry::EnsureInitialized));
    e_.dumpLiteralPool();
    method_->klass->staticInit = e_.pc();
  }
  e_.emitCall(Cond::AL, false, Operand::entry(trap));
  // The last 4 bytes, the branch to the trap, are left out, so an initialiser's size covers its
  // stub and literals and other methods get 0.
  method_->size = static_cast<uint16_t>(method_->is(methodflag::kClassInitializer) ? e_.pc() - start - 4 : 0);
  e_.closeBlock();
  method_->code = start;
}

void MethodTranslator::finishRun() {
  for (MethodInfo* m : pendingCallees_) {
    if (chain::isPending(m->code)) {
      e_.patchCallsToTrap(m->code, TrampolineTable::kErrorTrap);
      // Cleared only after patching, since until then the field is the head of the chain to patch.
      m->code = 0;
    }
  }
  pendingCallees_.clear();
  // Comes after the loop because patching to the trap refers to a trampoline, which then still has
  // to be placed.
  if (e_.trampolines().placed() < e_.trampolines().size()) {
    if (e_.openBlock(this, 64 + 8 * e_.trampolines().size(), 64)) {
      e_.emitTrampolines();
      e_.closeBlock();
    }
  }
  e_.store().finish();
}

int MethodTranslator::returnWords() const { return callShape(method_->descriptor).returnWords; }

void MethodTranslator::translate() {
  MethodInfo& m = *method_;
  int length = static_cast<int>(m.bytecode.size());
  // The receiver of an instance method takes one word more than the descriptor shows.
  int arguments = DescriptorCodec::argumentWords(m.descriptor) + (m.isStatic() ? 0 : 1);
  if (containsInvocation(m)) m.access |= methodflag::kMakesCalls;  // until the verifier says so
  bool makesCalls = m.is(methodflag::kMakesCalls);
  frame_ = FrameLayout::compute(m.maxStack, m.maxLocals, arguments, m.isStatic(),
                                m.is(method::kSynchronized), makesCalls, returnWords());
  stack_.emplace(e_, frame_, *names_);
  int entries = m.stackMap.empty() ? 0 : m.stackMap[0];
  // One label per stack-map entry, 0 while unused. emitBranch and bindLabel return the label's new
  // value, which has to be stored back each time.
  labels_.assign(entries, 0);
  nextLabel_ = 0;
  returnLabel_ = 0;
  loadedCalls_ = 0;
  ranges_.reset(m.handlers);
  facts_.clear();

  pieces_.clear();
  // Called when the code moves on to another block. The handler ranges are split at the gap and
  // the piece just ended is recorded; the piece still open is added by recordCodeSize.
  e_.setBlockListener([this](uint32_t oldEnd, uint32_t newStart) {
    ranges_.splitAt(oldEnd, newStart);
    pieces_.emplace_back(blockStart_, oldEnd);
    blockStart_ = newStart;
  });
  // For 100 bytes of bytecode, a maximum stack of 4 and no trampolines this asks for 64 + 1000 +
  // 48 = 1112 bytes.
  uint32_t estimate = 64 + 10 * length + 12 * m.maxStack + 12 * e_.trampolines().size();
  if (!e_.openBlock(&m, estimate, 128)) return;
  blockStart_ = e_.pc();
  emitPrologue();

  bool fallsThrough = true;
  for (pc_ = 0; pc_ < length && e_.error() == ArmEmitter::Error::None; pc_ = nextPc_) {
    int n = bc::instructionLength(m.bytecode.data(), length, pc_);
    if (n <= 0) formatError();
    nextPc_ = pc_ + n;
    // Binding comes before the range update because it may emit moves or a literal pool. That code
    // belongs to what precedes pc_, so the range must start at the address reached after it.
    bindLabelsAt(pc_, fallsThrough);
    // A destination hint is good for one instruction only.
    hint_ = -1;
    // A true result is taken as a handler's entry, where the operand stack holds just the thrown
    // object.
    if (ranges_.update(pc_, e_.pc())) stack_->setCanonical(1);
    int op = m.bytecode[pc_];
    bool wide = op == bc::wide;
    // The byte after the wide prefix is the opcode proper; the prefix itself only changes operand
    // sizes.
    if (wide) op = m.bytecode[pc_ + 1];
    fallsThrough = translateInstruction(op, wide);
  }
  if (fallsThrough) formatError();  // code falls off its end
  // Returns before the end branch here, while a return that is the last instruction simply runs
  // into the epilogue.
  returnLabel_ = e_.bindLabel(returnLabel_);
  ranges_.finish(length, e_.pc());
  emitEpilogue();
  e_.setBlockListener(nullptr);
  if (e_.error() != ArmEmitter::Error::None) return;
  recordCodeSize();
  // The epilogue has closed the code's block by now, so the table can be allocated as a block of
  // its own.
  if (!ranges_.empty()) writeExceptionTable(e_.exceptionTableLiteral());
  // The bytecode, its handlers and stack map are not needed any more.
  m.handlers.clear();
  m.handlers.shrink_to_fit();
  // With the bytecode gone, compileMethod treats the method like an abstract or native one and
  // will not translate it again. noteCallToMethod then has to rely on the kMakesCalls flag.
  m.bytecode.clear();
  m.bytecode.shrink_to_fit();
  m.stackMap.clear();
  m.stackMap.shrink_to_fit();
}

void MethodTranslator::bindLabelsAt(int pc, bool fallsThrough) {
  const std::vector<uint16_t>& map = method_->stackMap;
  // The map holds the entry count, then the pc of each entry, then two words per entry. nextLabel_
  // only moves forward, so the pcs must be in ascending order.
  int entries = static_cast<int>(labels_.size());
  while (nextLabel_ < entries && map[1 + nextLabel_] < pc) nextLabel_++;
  if (nextLabel_ >= entries || map[1 + nextLabel_] != pc) return;
  if (fallsThrough) {
    // Code branching here and code falling in must agree on where the stack values are, so the
    // latter are moved to their canonical places.
    stack_->makeCanonical();
  } else {
    // Nothing runs into this point, so literals can be placed here without a branch around them.
    e_.flushLiteralPoolAtBlockEnd();
  }
  loadStackMapState(nextLabel_);
  // What was learnt on one path need not hold on the others that join here.
  facts_.clear();
  labels_[nextLabel_] = e_.bindLabel(labels_[nextLabel_]);
  nextLabel_++;
}

void MethodTranslator::loadStackMapState(int entry) {
  const std::vector<uint16_t>& map = method_->stackMap;
  int entries = map[0];
  // Takes the second word of the entry's pair: with 3 entries, entry 1 reads map[7]. It is the
  // index of a type count followed by the type codes, or 0 for an empty stack.
  int at = map[entries + 2 + 2 * entry];
  std::vector<int8_t> types;
  if (at != 0) {
    for (int i = 0; i < map[at]; i++) {
      switch (map[at + 1 + i]) {
        case 1: types.push_back(stacktype::kInt); break;
        case 2: types.push_back(stacktype::kFloat); break;
        // A double or long fills two stack slots, so the depth can exceed the number of type
        // codes.
        case 3: types.insert(types.end(), {stacktype::kDouble, stacktype::kDoubleHigh}); break;
        case 4: types.insert(types.end(), {stacktype::kLong, stacktype::kLongHigh}); break;
        default: types.push_back(stacktype::kReference); break;
      }
    }
  }
  stack_->setCanonical(static_cast<int>(types.size()));
  for (size_t i = 0; i < types.size(); i++) stack_->at(static_cast<int>(i)).type = types[i];
}

// Returns a reference so that the caller can store back the label value a branch yields.
uint32_t& MethodTranslator::labelAt(int target) {
  const std::vector<uint16_t>& map = method_->stackMap;
  for (size_t k = 0; k < labels_.size(); k++) {
    if (map[1 + k] == target) return labels_[k];
  }
  formatError();  // a branch target without a stack-map entry
}

// ---------------------------------------------------------------- prologue and epilogue

void MethodTranslator::emitPrologue() {
  const FrameLayout& f = frame_;
  bool sync = f.isSynchronized, handlers = !ranges_.empty();
  codeStart_ = e_.pc();
  method_->code = codeStart_;
  if (method_->is(methodflag::kClassInitializer)) {
    // Calling the method's code initialises the class once; the
    // initialiser proper is the class's static-initialiser entry.
    e_.loadLiteral(R0, objectLiteral(method_->klass));
    e_.emitCall(Cond::AL, false, Operand::entry(KernelEntry::EnsureInitialized));
    // The branch above does not come back, so the pool can lie between it and the initialiser
    // proper.
    e_.dumpLiteralPool();
    method_->klass->staticInit = e_.pc();
  }
  if (handlers) {
    // The literal is still empty here; writeExceptionTable fills it with the table's address and
    // flag bits once the table exists.
    e_.loadLiteral(IP, {LiteralKind::ExceptionTable, Operand::of(0)});
  } else if (sync) {
    e_.emitDK(ARMI_MOV, IP, frame::kSynchronizedBit);
  }
  // One of IP and SP is pushed in either case, so the frame keeps its size and layout. With
  // handlers or a monitor the word describes them to whoever inspects the frame; otherwise it is
  // just the old SP.
  uint16_t list = f.spilledArgumentMask() | f.savedMask() | bit(FP) | bit(LR) |
                  ((handlers || sync) ? bit(IP) : bit(SP));
  e_.emitBlock(blockTransfer(ARMI_STM, BlockMode::DB) | kWriteBack, SP, list);
  for (int i = 0; i < f.argumentRegisters; i++) {
    // Arguments move up past the registers kept for the lock: with none reserved, argument 2 goes
    // from R2 to R6.
    Reg target = static_cast<Reg>(4 + f.lockRegisters + i);
    if (i < 4) {
      e_.emitDM(ARMI_MOV, target, fieldM(static_cast<Reg>(i)));
    } else {
      // The push has moved SP down, so argument 4 is found at pushBytes and argument 5 at
      // pushBytes + 4.
      e_.emitLSO(ARMI_LDR, target, SP, f.pushBytes + (i - 4) * 4);
    }
  }
  // The lock object must reach R4 now, while R0 still holds the receiver; the stack check below
  // may overwrite R0.
  if (sync) {
    if (f.isStatic) {
      e_.loadLiteral(R4, objectLiteral(method_->klass));
    } else {
      e_.emitDM(ARMI_MOV, R4, fieldM(R0));
    }
  }
  // FP becomes the value SP had before the push. IP is free as a scratch register because its
  // content has been pushed already.
  e_.addImmediate(FP, SP, f.pushBytes, IP);
  int M = f.belowSaved;
  // A large frame is tested against the limit in SL before SP moves. A small one moves SP first
  // and is tested only if the method makes calls; a small leaf goes unchecked.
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
  // Entered after the stack check, so an overflow is raised while the monitor is not yet held.
  if (sync) {
    e_.emitDM(ARMI_MOV, R0, fieldM(R4));
    e_.emitCall(Cond::AL, true, Operand::entry(KernelEntry::MonitorEnter));
  }
  if (method_->is(methodflag::kClassInitializer)) emitConstantStores();
}

// The static initialiser first stores the ConstantValue of every static
// field that keeps one in storage.
void MethodTranslator::emitConstantStores() {
  for (const KniFieldID& f : ClassInfo::of(method_->klass)->fields) {
    if (!(f.access & fieldflag::kStoredConstant)) continue;
    uint32_t address = static_cast<uint32_t>(f.offset);
    e_.loadLiteral(R2, {LiteralKind::DataRef, names_->staticField(address)});
    if (type::isWide(f.type)) {
      // value2 goes to the lower address and value to the word after it.
      e_.loadConstant(R0, f.value2);
      e_.loadConstant(R1, f.value);
      e_.emitLSO(ARMI_STR, R0, R2, 0);
      e_.emitLSO(ARMI_STR, R1, R2, 4);
      continue;
    }
    // A null reference is stored as the plain constant 0 and needs no object literal.
    bool object = !type::isPrimitive(f.type) && f.value != 0;
    if (object) {
      e_.loadLiteral(R0, {LiteralKind::Object, names_->object(f.value)});
    } else {
      e_.loadConstant(R0, f.value);
    }
    // Narrow fields are stored at their own width, so a byte store does not touch the three bytes
    // beside it.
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
    e_.emitDM(ARMI_MOV, R0, fieldM(R4));
    e_.emitCall(Cond::AL, true, Operand::entry(KernelEntry::MonitorExit));
    // translateReturn put the result in R5 and R6, because the call to MonitorExit may overwrite
    // R0 and R1.
    if (f.returnWords > 0) e_.emitDM(ARMI_MOV, R0, fieldM(R5));
    if (f.returnWords > 1) e_.emitDM(ARMI_MOV, R1, fieldM(R6));
  } else if (f.makesCalls && loadedCalls_ >= 2) {
    emitYieldPoint();
  }
  int drop = f.frameSize() - f.savedArea();
  // Mirrors the prologue's push: IP takes the word pushed from IP or SP, and the saved LR goes
  // straight into PC, which returns.
  uint16_t list = f.savedMask() | bit(FP) | bit(IP) | bit(PC);
  if (drop == 4) {
    // A single surplus word is popped into R3, which carries no result, and saves a separate
    // addition to SP.
    list |= bit(R3);
  } else if (drop != 0) {
    e_.addImmediate(SP, SP, drop, IP);
  }
  e_.emitBlock(blockTransfer(ARMI_LDM, BlockMode::IA) | kWriteBack, SP, list);
  // Nothing runs past the return, so literals and trampolines can follow it within the same block.
  e_.dumpLiteralPool();
  e_.emitTrampolines();
  e_.closeBlock();
}

// The size field: the code size, or with pieces recorded the number of the
// method's first (start, end) pair.
void MethodTranslator::recordCodeSize() {
  uint32_t end = e_.pc();
  // The size field has 16 bits, so code of 0x10000 bytes or more is described by pieces even when
  // it lies in one block. Without the flag the size is capped at 0xffff.
  if ((compileFlags_ & kRecordPieces) && (!pieces_.empty() || end - codeStart_ >= 0x10000)) {
    pieces_.emplace_back(blockStart_, end);
    int first = -1;
    for (const auto& [start, stop] : pieces_) {
      int pair = MethodLookup::addCodePiece(start, stop);
      if (first < 0) first = pair;
    }
    // A pair of zeros ends this method's list of pieces.
    MethodLookup::addCodePiece(0, 0);
    method_->size = static_cast<uint16_t>(first);
    method_->access |= methodflag::kCodeInPieces;
    return;
  }
  method_->size = static_cast<uint16_t>(std::min<uint32_t>(end - codeStart_, 0xffff));
}

void MethodTranslator::writeExceptionTable(uint32_t tableLiteral) {
  CodeStore& store = e_.store();
  uint32_t bytes = ranges_.tableBytes();
  uint32_t table = store.allocate(method_, bytes, bytes);
  if (table == 0) raise(linkerr::outOfMemory());
  bool ok = ranges_.write(store, table, [&](int entry) {
    int index = ranges_.catchTypeIndex(entry);
    if (index == 0) return Literal{LiteralKind::Int, Operand::of(0)};  // catches everything
    return objectLiteral(pool_->resolveClass(index, true));
  });
  store.setUsage(method_, table + bytes);
  // The flags are added into the low bits of the table's address, so the one word the prologue
  // pushes tells of both the table and the monitor.
  uint32_t flags = frame::kHasTableBit | (frame_.isSynchronized ? frame::kSynchronizedBit : 0);
  if (!ok || tableLiteral == 0 ||
      !store.storeLiteral(tableLiteral, {LiteralKind::CodeAddress, Operand::of(table + flags)})) {
    raise(LinkError{LinkError::kError, {}});
  }
}

// ---------------------------------------------------------------- shared pieces

Reg MethodTranslator::resultRegister(uint32_t exclude) {
  Reg r;
  int offset;
  // Computing straight into the register of the local that the next instruction stores to saves a
  // move, unless the caller excludes that register. Otherwise the choice follows the stack depth:
  // depth 5 suggests scratch register 1.
  if (hint_ >= 0 && frame_.localRegister(hint_, &r, &offset) && !(exclude & bit(r))) return r;
  return stack_->scratch(stack_->depth() & 3, exclude);
}

void MethodTranslator::takeDestinationHint() {
  if (nextPc_ >= static_cast<int>(method_->bytecode.size())) return;
  int op = u1(nextPc_), local = -1;
  if (op >= bc::istore && op <= bc::astore) local = u1(nextPc_ + 1);
  // Each type has four short forms in a row: lstore_2 is 6 above istore_0, and 6 % 4 gives local
  // 2. A wide store matches neither range and gives no hint.
  if (op >= bc::istore_0 && op <= bc::astore_3) local = (op - bc::istore_0) % 4;
  if (local < 0) return;
  hint_ = local;
  stack_->materializeLocal(local);
}

void MethodTranslator::emitYieldPoint() {
  // The kernel's stub keeps r0-r3; values in ip and lr go home first so
  // nothing depends on ip surviving it.
  stack_->spillRegisters(bit(IP) | bit(LR));
  e_.loadLiteral(LR, {LiteralKind::DataRef, Operand::variable(KernelVariable::RescheduleFlag)});
  e_.emitLSO(ARMI_LDR, LR, LR, 0);
  e_.emitNK(ARMI_CMP, LR, 0);
  trapIf(Cond::NE, KernelEntry::YieldPoint);
  // Other threads may have run in between, so values remembered from memory can no longer be
  // relied on.
  forgetMemoryFacts();
}

void MethodTranslator::nullCheck(int slot, Reg r) {
  Slot& s = stack_->at(slot);
  // A check is left out if either this slot or an equal value, known by its key, has been tested
  // before. After the trap's branch the value is known to be non-null, which is noted in both
  // places.
  if (!s.nonNull && !facts_.isNonNull(s.key)) {
    e_.emitNK(ARMI_CMP, r, 0);
    trapIf(Cond::EQ, KernelEntry::NullPointerTrap);
    facts_.addNonNull(s.key);
  }
  s.nonNull = true;
}

void MethodTranslator::callPrepare(int arguments) {
  // Values below the arguments are spilled first, since placing the arguments takes over registers
  // they may occupy. The arguments are dropped last, when they no longer need slots.
  stack_->spillBelow(arguments);
  stack_->placeArguments(arguments);
  stack_->drop(arguments);
}

void MethodTranslator::pushResult(int resultWords, int8_t resultType) {
  if (resultWords >= 1) stack_->pushRegister(R0, resultType);
  if (resultWords == 2) {
    stack_->pushRegister(R1, resultType == stacktype::kLong ? stacktype::kLongHigh : stacktype::kDoubleHigh);
  }
}

void MethodTranslator::callEntry(KernelEntry entry, int arguments, int resultWords, int8_t resultType) {
  callPrepare(arguments);
  e_.emitCall(Cond::AL, true, Operand::entry(entry));
  forgetMemoryFacts();
  pushResult(resultWords, resultType);
}

void MethodTranslator::noteCallToMethod(const MethodInfo& callee) {
  // An untranslated callee may lack the flag, so its bytecode is scanned; a translated one has no
  // bytecode left, but translate() has set the flag.
  bool makesCalls = callee.is(methodflag::kMakesCalls) || (!callee.bytecode.empty() && containsInvocation(callee));
  if ((callee.klass->flags & cls::kDefinedFromClassFile) && makesCalls) {
    loadedCalls_++;
  }
}

// ---------------------------------------------------------------- returns

bool MethodTranslator::translateReturn(int op) {
  int words = op == bc::lreturn || op == bc::dreturn ? 2 : op == bc::return_ ? 0 : 1;
  if (frame_.isSynchronized) {
    // All result words are first brought into registers other than R5 and R6. Only then does the
    // second loop move them there, so writing R5 cannot destroy a word still to be moved.
    for (int k = 0; k < words; k++) {
      Reg r = stack_->inRegister(stack_->depth() - words + k, bit(R5) | bit(R6));
      (void)r;
    }
    for (int k = 0; k < words; k++) {
      Slot& s = stack_->at(stack_->depth() - words + k);
      e_.emitDM(ARMI_MOV, static_cast<Reg>(R5 + k), fieldM(static_cast<Reg>(s.value)));
    }
  } else if (words > 0) {
    stack_->placeArguments(words);
  }
  stack_->clear();
  // The last instruction needs no branch because the epilogue follows it directly.
  if (nextPc_ < static_cast<int>(method_->bytecode.size())) {
    returnLabel_ = e_.emitBranch(Cond::AL, false, returnLabel_);
  }
  return false;
}

// ---------------------------------------------------------------- dispatch

bool MethodTranslator::translateInstruction(int op, bool wide) {
  using namespace bc;
  // The result tells translate() whether control can run on into the next instruction.
  if (op == nop) return true;
  if (op >= aconst_null && op <= ldc2_w) return translateConstant(op);
  if ((op >= iload && op <= aload_3) || (op >= istore && op <= astore_3) || op == iinc) {
    return translateLocal(op, wide);
  }
  if (op >= iaload && op <= saload) return translateArray(op);
  if (op >= iastore && op <= sastore) return translateArray(op);
  if (op >= pop && op <= swap) return translateStack(op);
  if (op >= iadd && op <= lxor) {
    switch (op) {
      case iadd: case isub: case imul: case idiv: case irem: case ineg:
      case ishl: case ishr: case iushr: case iand: case ior: case ixor:
        return translateIntArith(op);
      // Long, float and double arithmetic falls in the same opcode range but takes the runtime
      // path.
      default: return translateRuntimeArith(op);
    }
  }
  // These five must be picked out before the next line, whose range from i2l to dcmpg includes
  // them.
  if (op == i2l || op == l2i || op == i2b || op == i2c || op == i2s) return translateConversion(op);
  if (op >= i2l && op <= dcmpg) return translateRuntimeArith(op);
  if ((op >= ifeq && op <= goto_) || op == ifnull || op == ifnonnull || op == goto_w) return translateBranch(op);
  if (op == tableswitch || op == lookupswitch) return translateSwitch(op);
  if (op >= ireturn && op <= return_) return translateReturn(op);
  if (op >= getstatic && op <= putfield) return translateField(op);
  if (op >= invokevirtual && op <= invokeinterface) return translateInvoke(op);
  if (op == arraylength) return translateArray(op);
  if (op == new_ || op == newarray || op == anewarray || op == multianewarray || op == athrow ||
      op == checkcast || op == instanceof || op == monitorenter || op == monitorexit) {
    return translateObject(op);
  }
  formatError();  // jsr, ret and undefined opcodes never reach a verified method
}

}  // namespace vylo
