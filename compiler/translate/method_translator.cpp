#include "compiler/translate/method_translator.h"

#include <algorithm>

#include "classes/class_space.h"
#include "classes/constant_pool.h"
#include "classes/descriptor_codec.h"
#include "classes/linker.h"
#include "classes/method_lookup.h"
#include "compiler/classfile/bytecodes.h"
#include "compiler/classfile/class_file_parser.h"
#include "compiler/translate/local_weights.h"
#include "compiler/translate/non_null_locals.h"
#include "compiler/translate/tail_calls.h"
#include "compiler/translate/tiny_methods.h"
#include "compiler/translate/translation_error.h"
#include "vm/compiled_frame.h"
#include "vm/kernel_entries.h"

namespace vylo {

using namespace arm;

namespace {

uint32_t bit(Reg r) { return 1u << r; }

// After a loop guard, a[i - c] needs no check for c up to this (and i's lower bound).
constexpr int32_t kMaxOffsetFacts = 2;

}  // namespace

// ---------------------------------------------------------------- driver

bool MethodTranslator::compileClass(ClassDescriptor* cls) {
  ClassInfo* info = ClassInfo::of(cls);
  if (info == nullptr) return false;
  pool_ = info->pool.get();
  classFailures_.clear();
  LinkContextScope context(Linker::nameOf(cls));  // named once: a class name may be 64 KB long
  for (MethodInfo& m : info->methods) {
    if (!compileMethod(m)) {
      pool_ = nullptr;
      return false;
    }
    if (m.is(methodflag::kConstructor) && m.descriptor == method::kVoidNoArgs && !chain::isPending(m.code)) {
      cls->constructor = m.code;
      remember(&cls->constructor);
      cls->flags = (cls->flags & ~(cls::kCtorAnyPackage | cls::kCtorNotFromOtherClass)) |
                   (m.access & 3) << 14;
    }
  }
  pool_ = nullptr;
  return e_.error() == ArmEmitter::Error::None;
}

bool MethodTranslator::compileMethod(MethodInfo& m) {
  uint32_t waiting = chain::isPending(m.code) ? m.code : 0;
  if (m.bytecode.empty()) {
    // Abstract or native: natives keep their bound function.
    if (waiting != 0) {
      m.code = 0;
      e_.patchCallsToTrap(waiting, TrampolineTable::kErrorTrap);
    }
    return true;
  }
  method_ = &m;
  if (pool_ == nullptr) pool_ = ClassInfo::of(m.klass)->pool.get();
  LinkContextScope context(m.nameId);  // compileClass named the class
  lastError_.reset();
  LinkStatus status = guard([&] { translate(); });
  lastEmitterError_ = e_.error();
  if (!status && e_.error() != ArmEmitter::Error::None) status = translationFailure("code not emitted");
  if (status && (status->kind == LinkError::kOutOfMemory || lastEmitterError_ == ArmEmitter::Error::NoBlock)) {
    // Not this method's fault: the driver retries the whole run.
    lastError_ = linkerr::outOfMemory();
    e_.store().placeCallCaches();
    m.code = waiting;
    method_ = nullptr;
    return false;
  }
  if (status) {
    // Every failure says what went wrong and where.
    if (status->message.empty()) status->message = translationFailure("translation failed").message;
    failMethod(*status);
  }
  if (waiting != 0) e_.patchCalls(waiting, m.code);
  e_.store().placeCallCaches();
  method_ = nullptr;
  return true;
}

// The method's code becomes a branch to the trap for its error.
void MethodTranslator::failMethod(const LinkError& error) {
  e_.setBlockListener(nullptr);
  lastError_ = error;
  failures_++;
  e_.recover();
  e_.closeBlock();
  bool noClassDef = trapKindFor(&error) == kTrapNoClassDef;
  classFailures_.push_back({method_, error, lastEmitterError_, noClassDef});
  if (!e_.openBlock(method_, 32, 32)) return;
  uint32_t start = e_.pc();
  KernelEntry trap = noClassDef ? KernelEntry::NoClassDefTrap : KernelEntry::ErrorTrap;
  if (method_->is(methodflag::kClassInitializer)) {
    // The initialiser keeps its stub, and its class's initialiser entry
    // becomes the trap: the first use of the class raises the error.
    e_.loadLiteral(R0, objectLiteral(method_->klass));
    e_.emitCall(Cond::AL, false, Operand::entry(KernelEntry::EnsureInitialized));
    e_.dumpLiteralPool();
    method_->klass->staticInit = e_.pc();
    remember(&method_->klass->staticInit);
  }
  e_.emitCall(Cond::AL, false, Operand::entry(trap));
  method_->size = static_cast<uint16_t>(method_->is(methodflag::kClassInitializer) ? e_.pc() - start - 4 : 0);
  e_.closeBlock();
  method_->code = start;
  remember(&method_->code);
  inStoreForm_.insert(method_);
}

void MethodTranslator::finishRun() {
  for (MethodInfo* m : pendingCallees_) {
    if (chain::isPending(m->code)) {
      e_.patchCallsToTrap(m->code, TrampolineTable::kErrorTrap);
      m->code = 0;
    }
  }
  pendingCallees_.clear();
  if (e_.trampolines().placed() < e_.trampolines().size()) {
    if (e_.openBlock(this, 64 + 8 * e_.trampolines().size(), 64)) {
      e_.emitTrampolines();
      e_.closeBlock();
    }
  }
  e_.store().finish();
  publish();
}

// Addresses in class structures are read by the running system: a store
// that places code at addresses of its own gives their real form here.
void MethodTranslator::publish() {
  CodeStore& store = e_.store();
  std::sort(unpublished_.begin(), unpublished_.end());
  unpublished_.erase(std::unique(unpublished_.begin(), unpublished_.end()), unpublished_.end());
  for (uint32_t* word : unpublished_) {
    if (*word != 0 && !chain::isPending(*word)) *word = store.runtimeAddress(*word);
  }
  for (int pair : unpublishedPieces_) {
    auto [start, end] = MethodLookup::codePiece(pair);
    if (start == 0) continue;
    uint32_t realStart = store.runtimeAddress(start);
    uint32_t realEnd = end > start ? store.runtimeAddress(end - 4) + 4 : realStart;
    MethodLookup::setCodePiece(pair, realStart, realEnd);
  }
  unpublished_.clear();
  unpublishedPieces_.clear();
  inStoreForm_.clear();
}

int MethodTranslator::returnWords() const { return callShape(method_->descriptor).returnWords; }

void MethodTranslator::translate() {
  MethodInfo& m = *method_;
  if (std::optional<std::vector<uint32_t>> body = tiny::fromBytecode(m, *pool_, emptyCallee())) {
    emitTinyMethod(*body);
    return;
  }
  int length = static_cast<int>(m.bytecode.size());
  int arguments = DescriptorCodec::argumentWords(m.descriptor) + (m.isStatic() ? 0 : 1);
  bool makesCalls = m.is(methodflag::kInvokes);
  tailCalls_ = tail::selfCalls(m, *pool_);
  accumulator_ = tailCalls_.empty() ? -1 : m.maxLocals;  // and the jump count after it
  int frameLocals = m.maxLocals + (tailCalls_.empty() ? 0 : 2);
  int maxLocals = std::max<int>(frameLocals, arguments);
  std::vector<uint32_t> weights = localWeights(m.bytecode, maxLocals);
  // Arguments the code never names get no register held for them; a tail
  // call's jump stores every argument, so such methods keep homes for all.
  unsigned unusedArguments = 0;
  for (int j = 0; tailCalls_.empty() && j < arguments && j < 4; j++) {
    unusedArguments |= (weights[j] == 0 ? 1u : 0u) << j;
  }
  frame_ = FrameLayout::compute(m.maxStack, frameLocals, arguments, m.isStatic(), m.is(method::kSynchronized),
                                makesCalls, returnWords(), calleeSaved_, 255, unusedArguments);
  constantLocals_ = constantLocals(m.bytecode, frame_.maxLocals, arguments, m.handlers);
  arrayLengths_ =
      arrayLengthLocals(m.bytecode, frame_.maxLocals, arguments, m.handlers, constantLocals_, &rowLengths_);
  for (size_t j = 0; j < weights.size() && j < constantLocals_.size(); j++) {
    if (constantLocals_[j]) weights[j] = 0;  // read as an immediate, only stored
  }
  frame_.rankLocals(weights);
  stack_.emplace(e_, frame_, *names_);
  int entries = m.stackMap.empty() ? 0 : m.stackMap[0];
  labels_.assign(entries, 0);
  nextLabel_ = 0;
  returnLabel_ = 0;
  loadedCalls_ = 0;
  multiplyEnd_ = 0;
  ranges_.reset(m.handlers);
  thisNeverStored_ = !m.isStatic() && !storesIntoLocalZero(m.bytecode);
  nonNullAtLabels_ = nonNullLocalsAtLabels(m.bytecode, m.stackMap, m.handlers, &checksBeforeGoto_);
  loopGuards_ = loopGuards(m.bytecode, m.stackMap, m.handlers, constantLocals_);
  loopEnds_ = loopEndsAtLabels(m.bytecode, m.stackMap);
  rowHoists_ = rowHoists(m.bytecode, m.stackMap, m.handlers, loopGuards_.countedBranches);
  activeHoist_ = -1;
  clearFacts();
  mayFault_ = false;

  pieces_.clear();
  e_.setBlockListener([this](uint32_t oldEnd, uint32_t newStart) {
    ranges_.splitAt(oldEnd, newStart);
    pieces_.emplace_back(blockStart_, oldEnd);
    blockStart_ = newStart;
  });
  uint32_t estimate = 64 + 10 * length + 12 * m.maxStack + 12 * e_.trampolines().size() +
                      kAllocationBytes * countAllocations(m.bytecode) + inPlaceAppendBytes(m.bytecode);
  if (m.is(methodflag::kClassInitializer)) estimate += 80u * -m.staticValueCount;  // its constant stores
  // Room to move small loops onto a page of their own.
  pageGapsLeft_ = 0;
  for (size_t k = 0; k < loopEnds_.size() && pageGapsLeft_ < kMaxPageGaps; k++) {
    uint32_t bytes = loopEnds_[k] < 0 ? 0 : loopBytes(static_cast<int>(m.stackMap[1 + k]), loopEnds_[k]);
    if (bytes <= kMaxPagedLoop) pageGapsLeft_ = std::min(kMaxPageGaps, pageGapsLeft_ + bytes + 8);
  }
  estimate += pageGapsLeft_;
  if (!e_.openBlockOnOnePage(&m, estimate, 128, onePageBytes(m.bytecode))) return;
  blockStart_ = e_.pc();
  emitPrologue();
  if (accumulator_ >= 0) {
    // Nothing added yet, no jump made yet.
    for (int k = 0; k < 2; k++) {
      Reg r;
      int offset;
      bool inRegister = frame_.localRegister(accumulator_ + k, &r, &offset);
      e_.loadConstant(inRegister ? r : IP, k == 0 ? 0 : tail::kMaxJumps);
      if (!inRegister) storeLocal(e_, frame_, accumulator_ + k, IP, 0);
    }
    tailHead_ = e_.pc();
  }

  bool fallsThrough = true;
  previousPc_ = -1;
  longCompareAt_ = -1;
  instanceTest_ = {};
  provenInstance_ = {};
  for (pc_ = 0; pc_ < length && e_.error() == ArmEmitter::Error::None; pc_ = nextPc_) {
    int n = bc::instructionLength(m.bytecode.data(), length, pc_);
    if (n <= 0) formatError();
    nextPc_ = pc_ + n;
    bindLabelsAt(pc_, fallsThrough);
    stack_->settle();
    e_.store().noteBytecode(e_.pc(), pc_);
    hint_ = -1;
    if (ranges_.update(pc_, e_.pc())) stack_->setCanonical(1);
    int op = m.bytecode[pc_];
    bool wide = op == bc::wide;
    if (wide) op = m.bytecode[pc_ + 1];
    fallsThrough = takeHoistedRow() || translateInstruction(op, wide);
    if (stack_->depth() > m.maxStack) formatError();
    previousPc_ = pc_;
  }
  if (fallsThrough) formatError();  // code falls off its end
  for (uint32_t label : labels_) {
    if (chain::isPending(label)) formatError();  // a branch to a frame that is no instruction
  }
  returnLabel_ = e_.bindLabel(returnLabel_);
  ranges_.finish(length, e_.pc());
  emitEpilogue();
  e_.setBlockListener(nullptr);
  if (e_.error() != ArmEmitter::Error::None) return;
  recordCodeSize();
  markFaults(mayFault_);
  if (!ranges_.empty()) writeExceptionTable(e_.exceptionTableLiteral());
  // The bytecode, its handlers and stack map are not needed any more.
  m.handlers.clear();
  m.handlers.shrink_to_fit();
  m.bytecode.clear();
  m.bytecode.shrink_to_fit();
  m.stackMap.clear();
  m.stackMap.shrink_to_fit();
}

// The body and a return, no frame (tiny_methods.h).
void MethodTranslator::emitTinyMethod(const std::vector<uint32_t>& body) {
  MethodInfo& m = *method_;
  pieces_.clear();
  if (!e_.openBlock(&m, 4 * (body.size() + 1), 4 * (body.size() + 1))) return;
  blockStart_ = codeStart_ = e_.pc();
  m.code = codeStart_;
  remember(&m.code);
  inStoreForm_.insert(&m);
  // Every instruction is labelled at the code's start.
  int length = static_cast<int>(m.bytecode.size());
  for (int pc = 0, n = 1; pc < length && n > 0; pc += n) {
    e_.store().noteBytecode(codeStart_, pc);
    n = bc::instructionLength(m.bytecode.data(), length, pc);
  }
  for (uint32_t word : body) e_.emit(word);
  e_.emit(tiny::kReturn);
  e_.closeBlock();
  if (e_.error() != ArmEmitter::Error::None) return;
  recordCodeSize();
  markFaults(false);  // a transfer on `this`, which the call found non-null
  m.handlers.clear();
  m.handlers.shrink_to_fit();
  m.bytecode.clear();
  m.bytecode.shrink_to_fit();
  m.stackMap.clear();
  m.stackMap.shrink_to_fit();
}

// Code that neither faults nor traps itself (what it calls aside) is marked:
// without calls it may run anywhere, even copied out of its method (a call
// cache does that with small ones), as no backtrace or unwinder can see it.
void MethodTranslator::markFaults(bool mayFault) {
  if (mayFault) {
    method_->access &= ~methodflag::kNoFaults;
  } else {
    method_->access |= methodflag::kNoFaults;
  }
}

// The tiny body of a callee bound statically: from its bytecode while it
// waits for translation, else from its code when that is readable here.
std::optional<std::vector<uint32_t>> MethodTranslator::tinyBodyOf(const MethodInfo& callee) {
  if (callee.is(method::kNative) || callee.is(method::kNativeCall) || callee.isAbstract()) return std::nullopt;
  if (!callee.bytecode.empty()) {
    ClassInfo* info = ClassInfo::of(callee.klass);
    if (info == nullptr || !info->pool) return std::nullopt;
    return tiny::fromBytecode(callee, *info->pool, emptyCallee());
  }
  if (callee.code == 0 || chain::isPending(callee.code)) return std::nullopt;
  CodeStore& store = e_.store();
  if (inStoreForm_.count(&callee) == 0 && (callee.klass->flags & cls::kRom) && !ClassSpace::inRomMode()) {
    // The image's own code, at its real address.
    const auto* code = reinterpret_cast<const uint32_t*>(callee.code);
    return tiny::fromCode([&](int index, uint32_t* word) { return *word = code[index], true; });
  }
  uint32_t at = inStoreForm_.count(&callee) != 0 ? callee.code : store.storeAddressOf(callee.code);
  if (at == 0) return std::nullopt;
  return tiny::fromCode([&](int index, uint32_t* word) { return *word = store.readInt(at + 4 * index), true; });
}

std::function<bool(const MethodInfo&)> MethodTranslator::emptyCallee() {
  return [this](const MethodInfo& callee) {
    std::optional<std::vector<uint32_t>> body = tinyBodyOf(callee);
    return body && body->empty();
  };
}

// Whether any instruction stores into local 0 (an astore or a wide one).
bool MethodTranslator::storesIntoLocalZero(const std::vector<uint8_t>& code) {
  int length = static_cast<int>(code.size());
  for (int pc = 0; pc < length;) {
    int n = bc::instructionLength(code.data(), length, pc);
    if (n <= 0) return true;
    int op = code[pc];
    if (op == bc::astore_0) return true;
    if (op == bc::astore && pc + 1 < length && code[pc + 1] == 0) return true;
    if (op == bc::wide && pc + 3 < length && code[pc + 1] == bc::astore && code[pc + 2] == 0 && code[pc + 3] == 0) {
      return true;
    }
    pc += n;
  }
  return false;
}

// Facts end at a label, but `this` in a local never stored stays non-null.
void MethodTranslator::clearFacts() {
  facts_.clear();
  if (thisNeverStored_) facts_.addNonNull(CheckFacts::localKey(0));
}

void MethodTranslator::bindLabelsAt(int pc, bool fallsThrough) {
  const std::vector<uint32_t>& map = method_->stackMap;
  int entries = static_cast<int>(labels_.size());
  const uint32_t at = static_cast<uint32_t>(pc);
  while (nextLabel_ < entries && map[1 + nextLabel_] < at) nextLabel_++;
  if (nextLabel_ >= entries || map[1 + nextLabel_] != at) return;
  if (fallsThrough) {
    stack_->makeCanonical();
  } else {
    e_.flushLiteralPoolAtBlockEnd();
  }
  if (loopEnds_[nextLabel_] >= 0) {
    uint32_t bytes = loopBytes(pc, loopEnds_[nextLabel_]);
    if (bytes <= kMaxPagedLoop) {
      pageGapsLeft_ -= std::min(pageGapsLeft_, e_.keepOnOnePage(bytes, fallsThrough, pageGapsLeft_));
    }
  }
  loadStackMapState(nextLabel_);
  clearFacts();
  for (int j = 0; j < 32; j++) {
    if (nonNullAtLabels_[nextLabel_] & (1u << j)) facts_.addNonNull(CheckFacts::localKey(j));
  }
  const GuardedIndex& guarded = loopGuards_.atLabels[nextLabel_];
  // 0 <= i - c < a.length for 0 <= c <= least: a[i] and a[i - 1] after a guard i < a.length.
  auto addInBoundsBelow = [&](int32_t arrayKey, const GuardedIndex& g) {
    for (int32_t c = 0; c <= std::min(g.least, kMaxOffsetFacts); c++) {
      facts_.addInBounds(arrayKey, CheckFacts::offsetKey(g.index, -c));
    }
  };
  if (guarded.index >= 0 && guarded.array >= 0) {
    facts_.addNonNull(CheckFacts::localKey(guarded.array));
    addInBoundsBelow(CheckFacts::localKey(guarded.array), guarded);
  }
  if (guarded.index >= 0 && guarded.fieldRef > 0 && frame_.maxLocals < CheckFacts::kLocalsWithStaticKeys) {
    int32_t field = guarded.fieldObject >= 0 ? CheckFacts::fieldKey(guarded.fieldRef, guarded.fieldObject)
                                             : CheckFacts::staticKey(guarded.fieldRef);
    facts_.addNonNull(field);
    addInBoundsBelow(field, guarded);
  }
  // 0 <= i < bound: in bounds of every array local of that length or more.
  std::vector<GuardedIndex> bounded = loopGuards_.boundsAtLabels[nextLabel_];
  if (guarded.index >= 0 && guarded.bound >= 0) bounded.push_back(guarded);
  for (const GuardedIndex& b : bounded) {
    if (b.array >= 0) {  // below that array local's length, which was read: not null
      facts_.addNonNull(CheckFacts::localKey(b.array));
      addInBoundsBelow(CheckFacts::localKey(b.array), b);
      continue;
    }
    if (b.bound >= 1 && b.bound < 0x8000) addInBoundsBelow(CheckFacts::lengthKey(b.bound), b);
    for (size_t j = 0; j < arrayLengths_.size(); j++) {
      if (arrayLengths_[j] >= b.bound) addInBoundsBelow(CheckFacts::localKey(static_cast<int>(j)), b);
    }
  }
  labels_[nextLabel_] = e_.bindLabel(labels_[nextLabel_]);
  nextLabel_++;
  // The yield point of a loop guarded by a field's array, before the guard reads it.
  const std::vector<int>& polls = loopGuards_.pollsAtLabels;
  if (std::find(polls.begin(), polls.end(), pc) != polls.end()) emitYieldPoint();
}

void MethodTranslator::loadStackMapState(int entry) {
  const std::vector<uint32_t>& map = method_->stackMap;
  uint32_t entries = map[0];
  uint32_t at = map[entries + 2 + 2 * entry];
  std::vector<int8_t> types;
  if (at != 0) {
    for (uint32_t i = 0; i < map[at]; i++) {
      switch (map[at + 1 + i]) {
        case 1: types.push_back(stacktype::kInt); break;
        case 2: types.push_back(stacktype::kFloat); break;
        case 3: types.insert(types.end(), {stacktype::kDouble, stacktype::kDoubleHigh}); break;
        case 4: types.insert(types.end(), {stacktype::kLong, stacktype::kLongHigh}); break;
        default: types.push_back(stacktype::kReference); break;
      }
    }
  }
  stack_->setCanonical(static_cast<int>(types.size()));
  for (size_t i = 0; i < types.size(); i++) stack_->at(static_cast<int>(i)).type = types[i];
}

// The local an aload spanning [pc, end) loads, else -1.
int MethodTranslator::loadedLocal(int pc, int end) const {
  const std::vector<uint8_t>& code = method_->bytecode;
  if (pc < 0 || end > static_cast<int>(code.size())) return -1;
  int op = code[pc];
  if (op >= bc::aload_0 && op <= bc::aload_3 && end == pc + 1) return op - bc::aload_0;
  if (op == bc::aload && end == pc + 2) return code[pc + 1];
  if (op == bc::wide && end == pc + 4 && code[pc + 1] == bc::aload) return (code[pc + 2] << 8) | code[pc + 3];
  return -1;
}

// Whether a stack-map label sits at pc.
bool MethodTranslator::isLabel(int pc) const {
  if (labels_.empty()) return false;
  const std::vector<uint32_t>& map = method_->stackMap;
  auto first = map.begin() + 1;
  auto last = first + static_cast<std::ptrdiff_t>(labels_.size());
  return std::binary_search(first, last, static_cast<uint32_t>(pc));
}

// Stack-map entries are in increasing offset order, so a branch finds its
// label by binary search: huge methods with many branches stay linear-ish.
uint32_t& MethodTranslator::labelAt(int target) {
  const std::vector<uint32_t>& map = method_->stackMap;
  auto first = map.begin() + 1;
  auto last = first + static_cast<std::ptrdiff_t>(labels_.size());
  auto found = std::lower_bound(first, last, static_cast<uint32_t>(target));
  if (target < 0 || found == last || *found != static_cast<uint32_t>(target)) {
    formatError();  // a branch target without a stack-map entry
  }
  return labels_[static_cast<size_t>(found - first)];
}

// ---------------------------------------------------------------- shared pieces

Reg MethodTranslator::resultRegister(uint32_t exclude) {
  Reg r;
  int offset;
  if (hint_ >= 0 && frame_.localRegister(hint_, &r, &offset) && !(exclude & bit(r))) return r;
  return stack_->scratch(stack_->depth() & 3, exclude);
}

void MethodTranslator::takeDestinationHint(int operands) {
  if (nextPc_ >= static_cast<int>(method_->bytecode.size())) return;
  int op = u1(nextPc_), local = -1;
  if (op >= bc::istore && op <= bc::astore && nextPc_ + 1 < static_cast<int>(method_->bytecode.size())) {
    local = u1(nextPc_ + 1);
  }
  if (op >= bc::istore_0 && op <= bc::astore_3) local = (op - bc::istore_0) % 4;
  if (local < 0) return;
  hint_ = local;
  stack_->materializeLocal(local, stack_->depth() - operands);
}

void MethodTranslator::nullCheck(int slot, Reg r, int32_t accessOffset) {
  Slot& s = stack_->at(slot);
  if (!s.nonNull && !facts_.isNonNull(s.key)) {
    mayFault_ = true;
    if (accessOffset < 0 || accessOffset + 8 > fault::kNullReach) emitNullProbe(r);
    facts_.addNonNull(s.key);
  }
  s.nonNull = true;
}

void MethodTranslator::emitNullProbe(Reg r) {
  mayFault_ = true;
  if (r != IP && !(stack_->liveRegisters() & bit(IP))) {
    e_.emitLSO(ARMI_LDR, IP, r, 0);
    return;
  }
  e_.testZero(r);
  trapIf(Cond::EQ, KernelEntry::NullPointerTrap);
}

void MethodTranslator::callPrepare(int arguments) {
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

// The instructions of the code whose opcode `counted` accepts; malformed
// code counts as if every byte were one.
static int countInstructions(const std::vector<uint8_t>& code, bool (*counted)(int op)) {
  int length = static_cast<int>(code.size()), count = 0;
  for (int pc = 0; pc < length;) {
    int n = bc::instructionLength(code.data(), length, pc);
    if (n <= 0) return length;
    if (counted(code[pc])) count++;
    pc += n;
  }
  return count;
}

// The new, newarray and anewarray instructions of the code: each is a few
// bytes of bytecode but some thirty words of code (the allocation in line).
int MethodTranslator::countAllocations(const std::vector<uint8_t>& code) {
  return countInstructions(code, [](int op) { return op == bc::new_ || op == bc::newarray || op == bc::anewarray; });
}

// What a small method and the room for its call caches are expected to
// take, for starting it on a page of its own: the loops' measure (no page
// gaps, which a method on one page does not need), and all of the room,
// each virtual call counted as cached. Larger methods ask for nothing.
uint32_t MethodTranslator::onePageBytes(const std::vector<uint8_t>& code) {
  constexpr uint32_t kMaxOnePage = 1024;
  uint32_t bytes = loopBytes(0, static_cast<int>(code.size()) - 3) + 48;
  int calls = countInstructions(code, [](int op) { return op == bc::invokevirtual; });
  if (calls > 0) bytes += 4 * (callcache::kCacheWords * calls + 1 + callcache::roomWords(calls));
  return bytes <= kMaxOnePage ? bytes : 0;
}

void MethodTranslator::noteCallToMethod(const MethodInfo& callee) {
  if ((callee.klass->flags & cls::kDefinedFromClassFile) && callee.is(methodflag::kInvokes)) {
    loadedCalls_++;
  }
}

// ---------------------------------------------------------------- dispatch

bool MethodTranslator::translateInstruction(int op, bool wide) {
  using namespace bc;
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
      default: return translateRuntimeArith(op);
    }
  }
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
