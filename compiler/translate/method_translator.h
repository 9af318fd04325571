// MethodTranslator: bytecode of one method into ARM code in one forward pass.
// It writes through the emitter into the current code store (the device store
// or the ROM text writer; nothing here depends on which).
//
// Code shape (frame_layout.h has the frame): arguments, locals and the first
// stack slots in callee-saved registers (a frame of registers only saves
// those its code names); a lazy virtual operand stack (operand_stack.h),
// canonical at every stack-map label; returns that end the frame in place
// but in synchronized methods; yield points before backward branches and at
// returns after calls; small loops on one page of code; a test and return
// before the frame where a method starts with one; self calls in tail
// position of int methods that cannot throw otherwise as jumps back to the
// start (tail_calls.h). Traps are faulting
// markers or conditional BLs right after the compare; run-time services are
// direct BLs. A method that cannot be translated becomes a call of the trap for its
// error, so the failure is raised when it is called. A method that is one
// field transfer or nothing has no frame (tiny_methods.h).
//
// The bytecode families live in translate_*.cpp, the frame code (prologue,
// returns, yield points, epilogue, exception table) in method_frame.cpp, and
// this file's .cpp holds the driver: translation loop, labels, failures.
//
// Input is verified code: the verifier's methodflag::kInvokes decides the
// frame and the callee's cost, so every class of a run is verified before
// any is translated. In a class marked verified what the verifier
// guarantees is asserted. The translator's tests also feed it code the
// verifier refused; its defects end in a trap for the method.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

#include "classes/class_info.h"
#include "classes/link_error.h"
#include "compiler/arm/arm_emitter.h"
#include "compiler/translate/check_facts.h"
#include "compiler/translate/code_names.h"
#include "compiler/translate/constant_locals.h"
#include "compiler/translate/exception_ranges.h"
#include "compiler/translate/frame_layout.h"
#include "compiler/translate/loop_guards.h"
#include "compiler/translate/loop_heads.h"
#include "compiler/translate/non_null_locals.h"
#include "compiler/translate/operand_stack.h"
#include "compiler/translate/row_hoists.h"
#include "vm/compiled_frame.h"

namespace vylo {

class ConstantPool;

// Argument words (without `this`), result words and result stack type of a
// method descriptor code.
struct CallShape {
  int argumentWords = 0;
  int returnWords = 0;
  int8_t returnType = 0;
};
CallShape callShape(uint16_t descriptor);

class MethodTranslator {
 public:
  explicit MethodTranslator(ArmEmitter& emitter, const CodeNames& names = CodeNames::addresses())
      : e_(emitter), names_(&names) {}

  // Compiles every method of a class defined from a class file, in
  // declaration order, and records its no-argument constructor. False when
  // memory ran out (lastError() says so; the run is to be retried); single
  // methods that fail otherwise become traps.
  bool compileClass(ClassDescriptor* cls);
  // One method: its code word becomes its code address, and the calls that
  // waited for it are patched. An error ends in the trap for it; false when
  // memory ran out.
  bool compileMethod(MethodInfo& m);
  // End of a run: calls still waiting for methods without code go to the
  // error trap; then the trampolines are placed and the store is finished.
  void finishRun();

  // Compile flags: with kRecordPieces, code split over blocks (or 64 KB or
  // longer) is registered as pieces (MethodLookup::addCodePiece).
  static constexpr uint32_t kRecordPieces = 4;
  void setCompileFlags(uint32_t flags) { compileFlags_ = flags; }
  // Callee-saved registers for arguments, locals and stack homes: 6 (r4-r9),
  // 5 when r9 addresses statics. Fewer only as a test hook that moves more
  // values into frame memory.
  void setCalleeSavedRegisters(int n) { calleeSaved_ = n; }

  // A method of the last compiled class that became a trap: why, and whether
  // its trap throws NoClassDefFoundError (else Error).
  struct Failure {
    const MethodInfo* method;
    LinkError error;
    ArmEmitter::Error emitterError;
    bool noClassDef;
  };
  const std::vector<Failure>& classFailures() const { return classFailures_; }
  // The error of the last method that became a trap (for tests and messages).
  const std::optional<LinkError>& lastError() const { return lastError_; }
  // Methods of the run that became traps.
  int failures() const { return failures_; }
  // Why the emitter stopped in the last method (None: it did not).
  ArmEmitter::Error lastEmitterError() const { return lastEmitterError_; }

  // ---- shared by the bytecode families (translate_*.cpp)
  ArmEmitter& emitter() { return e_; }
  OperandStack& stack() { return *stack_; }
  const FrameLayout& frame() const { return frame_; }
  MethodInfo& method() { return *method_; }
  ConstantPool& pool() { return *pool_; }
  const uint8_t* code() const { return method_->bytecode.data(); }
  int pc() const { return pc_; }
  int nextPc() const { return nextPc_; }

  int u1(int at) const { return code()[at]; }
  int s1(int at) const { return static_cast<int8_t>(code()[at]); }
  int u2(int at) const { return code()[at] << 8 | code()[at + 1]; }
  int s2(int at) const { return static_cast<int16_t>(u2(at)); }
  int32_t s4(int at) const {
    return static_cast<int32_t>(static_cast<uint32_t>(u2(at)) << 16 | static_cast<uint32_t>(u2(at + 2)));
  }

  // The destination register of a result: the hinted local's register when
  // the next instruction stores into a local that has one, else a scratch.
  arm::Reg resultRegister(uint32_t exclude = 0);
  // Peeks at the next instruction; a store into local n sets the hint. The
  // instruction's own `operands` are read before its result is written, so
  // only lazy copies of n below them are made real.
  void takeDestinationHint(int operands);

  // pc + offset of a branch, computed without overflow; a format error when
  // it lies outside the code.
  int branchTarget(int32_t offset) const {
    int64_t target = static_cast<int64_t>(pc_) + offset;
    if (target < 0 || target >= static_cast<int64_t>(method_->bytecode.size())) formatError();
    return static_cast<int>(target);
  }
  // The label of the stack-map entry at bytecode pc (a format error when none).
  uint32_t& labelAt(int target);
  bool isLabel(int pc) const;
  // The local an aload spanning [pc, end) loads, else -1.
  int loadedLocal(int pc, int end) const;
  static int countAllocations(const std::vector<uint8_t>& code);
  static uint32_t onePageBytes(const std::vector<uint8_t>& code);
  // What an allocation's code may take beyond the estimate's share of its bytecode.
  static constexpr uint32_t kAllocationBytes = 112;
  void emitFrameExit();
  void emitReturnBeforeFrame();
  void saveOnlyNamedRegisters();
  bool returnsInPlace() const;
  void emitYieldPoint();
  bool translatePollingBackEdge(int kind, int target, const std::function<void()>& compare);
  // A direct call of a kernel entry with the top `arguments` words; the
  // result words are pushed as r0 (r1).
  void callEntry(KernelEntry entry, int arguments, int resultWords, int8_t resultType);
  void callPrepare(int arguments);
  void pushResult(int resultWords, int8_t resultType);
  // Makes a null value trap (vm/trap_faults.h) unless it is known non-null: the
  // access of [r, #accessOffset] the code makes right after faults on null,
  // else (no offset: -1) a load of the object's first word into ip does.
  void nullCheck(int slot, arm::Reg r, int32_t accessOffset = -1);
  // A load from [r] into ip, which faults on null; when an operand lives in
  // ip (or r is ip), a test of r and the null trap's marker instead, which
  // write no register.
  void emitNullProbe(arm::Reg r);
  Literal objectLiteral(const void* object) const {
    return {LiteralKind::Object, names_->object(reinterpret_cast<uint32_t>(object))};
  }
  // A call of the trap when c holds: a marker (vm/trap_faults.h) if it has one.
  void trapIf(arm::Cond c, KernelEntry trap) {
    mayFault_ = true;
    int k = fault::markerOf(trap);
    if (c != arm::Cond::AL && k >= 0) {
      e_.emit(fault::marker(k), c);
    } else {
      e_.emitCall(c, true, Operand::entry(trap));
    }
  }
  // The trap of a class that cannot be resolved, its error's text loaded
  // into lr for the exception's message (vm/throw.cpp reads it there).
  void trapNoClassDef(const std::string& why);
  void noteCallToMethod(const MethodInfo& callee);
  CheckFacts& facts() { return facts_; }
  // Local j is about to change: copies of its old value on the stack (the
  // index of a[i++]) keep what was proved of it, under a key of their own.
  void keepFactsOfOldValue(int j) {
    int32_t old = CheckFacts::localKey(j);
    if (!stack_->holdsKey(old)) return;
    int32_t fresh = facts_.freshKey();
    if (fresh != 0 && stack_->replaceKey(old, fresh)) facts_.copyFacts(old, fresh);
  }
  // After a call or yield point: facts that depend on memory go.
  void forgetMemoryFacts() {
    facts_.forgetFields();
    stack_->forgetFieldKeys();
  }

  // ---- bytecode families; each returns false when control does not fall through
  bool translateConstant(int op);
  bool translateLocal(int op, bool wide);
  bool translateStack(int op);
  bool translateIntArith(int op);
  bool translateConversion(int op);
  bool translateRuntimeArith(int op);
  bool translateBranch(int op);
  bool translateSwitch(int op);
  bool translateReturn(int op);
  bool translateArray(int op);
  bool translateField(int op);
  bool translateInvoke(int op);
  // A self call in tail position (tail_calls.h) as a jump back to the
  // start; false, having emitted nothing, when the stack holds more than it
  // takes.
  bool translateTailCall(int arguments);
  void storeTopInLocal(int j, int8_t type, int words);
  // A field or method of a class that cannot be resolved: the instruction
  // becomes a NoClassDefFoundError trap taking its operands and leaving
  // placeholders for its results, and the rest of the method compiles.
  bool trapMissingMemberClass(int memberIndex, int popWords, int pushWords, int8_t pushType);
  bool translateObject(int op);
  void startRowHoist();
  bool takeHoistedRow();

  // The class-initialisation call before a static use of cls, when needed.
  void emitClassInitCall(ClassDescriptor* cls);
  // BL to a method's code, or onto its chain of calls waiting for code.
  void callMethodDirect(MethodInfo& callee);
  std::optional<std::vector<uint32_t>> tinyBodyOf(const MethodInfo& callee);
  // A library native's common case done in place (translate_intrinsics.cpp).
  bool emitIntrinsic(MethodInfo& callee);
  // Whether the callee's in-place form starts with a load from its
  // receiver in r0 (a null receiver faults there, as at a probe).
  bool intrinsicLoadsFromReceiver(const MethodInfo& callee);
  bool bufferFields(const MethodInfo& buffer, int32_t* value, int32_t* count);
  uint32_t emitNativeCallUnless(arm::Cond c, MethodInfo& callee);
  void emitCopyCharsIntrinsic(MethodInfo& callee);
  void emitStringHashIntrinsic(MethodInfo& callee);
  void emitWriteDecimalIntrinsic(MethodInfo& callee);
  void emitWriteDecimalFitting();
  uint32_t inPlaceAppendBytes(const std::vector<uint8_t>& code) const;
  void emitDecimalLength();
  void emitBufferCharAtIntrinsic(MethodInfo& callee, int32_t value, int32_t count);
  void emitBufferAppendCharIntrinsic(MethodInfo& callee, int32_t value, int32_t count);
  void emitBufferAppendIntIntrinsic(MethodInfo& callee, int32_t value, int32_t count);
  void emitBufferAppendLiteralIntrinsic(MethodInfo& callee, int32_t value, int32_t count);
  bool isBufferAppendLiteral(const MethodInfo& callee) const;
  bool emitBufferToStringInPlace(const MethodInfo& callee, bool receiverKnown, int32_t receiverKey);
  std::function<bool(const MethodInfo&)> emptyCallee();

  void emitIntOperation(int op, int leftSlot, bool rightConstant, int32_t constant);
  bool fuseMultiplyAdd(arm::Reg d, arm::Reg l, arm::Reg r);
  void emitDivisionByConstant(bool remainder, int leftSlot, uint32_t divisor);
  bool translateLongInline(int op);
  // The two longs on top of the stack, their words read into registers.
  struct LongOperands {
    arm::Reg al, ah, bl, bh;
    uint32_t inputs;  // the four registers' bits
  };
  LongOperands readLongOperands();
  void emitLongShiftByRegister(int op);
  // One word of a long operation: the instruction and its immediate.
  struct LongWordForm {
    uint32_t ins;
    uint32_t k;
  };
  void emitLongByWords(int above, LongWordForm low, LongWordForm high);
  bool emitLongWithConstant(int op);
  bool comparesLongInBranch();
  void emitLongCompareBranch(int kind, int target, bool polls);
  static bool isExactClass(const ClassDescriptor* cls);
  static bool allocatesInline(const ClassDescriptor* cls);
  ClassDescriptor* guessedReceiverClass(int memberIndex);
  void emitInlineNew(ClassDescriptor* cls);
  // An element's size as a shift, by its type code (newarray's): 0 to 3.
  static int elementShift(int typeCode);
  void emitInlineNewArray(ClassDescriptor* cls, int shift);
  void emitMarkAllocated(arm::Reg object, arm::Reg region, arm::Reg t1, arm::Reg t2, arm::Reg one);
  uint32_t emitAllocationCall(KernelEntry entry);
  bool emitGetterInPlace(const MethodInfo& callee);
  void emitExactCheckCast(ClassDescriptor* cls);
  void emitExactInstanceOf(ClassDescriptor* cls);

 private:
  void translate();
  void emitTinyMethod(const std::vector<uint32_t>& body);
  bool translateInstruction(int op, bool wide);
  void emitThinLock(bool enter, arm::Reg object);
  void emitPrologue();
  void emitEpilogue();
  void emitConstantStores();
  void recordCodeSize();
  void markFaults(bool mayFault);
  void bindLabelsAt(int pc, bool fallsThrough);
  static bool storesIntoLocalZero(const std::vector<uint8_t>& code);
  void clearFacts();
  void loadStackMapState(int entry);
  void failMethod(const LinkError& error);
  void writeExceptionTable(uint32_t tableLiteral);
  int returnWords() const;

  ArmEmitter& e_;
  const CodeNames* names_;
  MethodInfo* method_ = nullptr;
  ConstantPool* pool_ = nullptr;
  FrameLayout frame_;
  std::optional<OperandStack> stack_;
  ExceptionRanges ranges_;
  CheckFacts facts_;
  std::vector<uint32_t> labels_;  // per stack-map entry: chain or bound address
  uint32_t returnLabel_ = 0;
  uint32_t codeStart_ = 0;
  int pc_ = 0;
  int nextPc_ = 0;
  int previousPc_ = -1;  // the instruction before pc_'s, -1 at the start
  int longCompareAt_ = -1;  // the if<cond> that compares the longs an lcmp left
  // `aload x; instanceof C; ifeq; aload x; checkcast C`: the cast cannot
  // fail where the test held, so it makes no code.
  struct InstanceTest {
    int local = -1;
    const ClassDescriptor* cls = nullptr;
    int end = -1;  // the pc after the instanceof (for the ifeq), after the ifeq (for the cast)
  };
  InstanceTest instanceTest_, provenInstance_;
  int nextLabel_ = 0;  // index of the next stack-map entry
  int hint_ = -1;      // local the next instruction stores the result into
  int loadedCalls_ = 0;  // calls to loaded methods that make calls themselves
  // Tail self calls (tail_calls.h): their offsets, the accumulator local
  // that returns add (-1 when none) and the jump count after it, and where
  // the jumps land.
  std::vector<int> tailCalls_;
  int accumulator_ = -1;
  uint32_t tailHead_ = 0;
  uint32_t multiplyEnd_ = 0;  // the code address after an imul's MUL
  bool lastIsReturn_ = false;
  bool thisNeverStored_ = false;
  // Whether the code so far may fault or trap: a null check, a probe or a
  // trap. Code that cannot is marked so (methodflag::kNoFaults).
  bool mayFault_ = false;
  const StringObject* literalArgument_ = nullptr;  // the call's last argument when a string constant
  std::vector<uint32_t> nonNullAtLabels_;  // per stack-map entry: locals known non-null there
  std::vector<CheckBeforeGoto> checksBeforeGoto_;
  LoopGuards loopGuards_;
  std::vector<RowHoist> rowHoists_;
  int activeHoist_ = -1;  // the loop whose row lr holds, -1: none
  std::vector<std::optional<int32_t>> constantLocals_;  // per local: the one constant it holds
  std::vector<int32_t> arrayLengths_;  // per local: the length of the fresh arrays it only holds, or -1
  std::vector<int32_t> rowLengths_;    // per local: the length of those arrays' rows when fixed, or -1
  int32_t rowLengthOf(const Slot& array) const;
  std::vector<int> loopEnds_;  // per stack-map entry: the pc of its last back edge, or -1
  // The code bytes a loop over [head, end] is expected to take, and the
  // largest loop kept on one page.
  static uint32_t loopBytes(int head, int end) { return 6u * static_cast<uint32_t>(end + 3 - head) + 16; }
  static constexpr uint32_t kMaxPagedLoop = 1024;
  static constexpr uint32_t kMaxPageGaps = 4096;  // per method
  uint32_t pageGapsLeft_ = 0;
  // The prologue's register save and frame pointer set-up, and every
  // restore: rewritten when the code names fewer registers than were saved.
  uint32_t frameSave_ = 0, frameSetUp_ = 0;
  std::vector<uint32_t> frameRestores_;
  std::optional<LinkError> lastError_;
  int failures_ = 0;
  std::vector<Failure> classFailures_;
  uint32_t compileFlags_ = 0;
  int calleeSaved_ = frame::kMaxSavedRegisters;
  uint32_t blockStart_ = 0;
  std::vector<std::pair<uint32_t, uint32_t>> pieces_;  // blocks left for a new one
  ArmEmitter::Error lastEmitterError_ = ArmEmitter::Error::None;
  std::vector<MethodInfo*> pendingCallees_;
  // Code addresses this run wrote into method and class structures, in the
  // store's form until finishRun hands them over in the running system's.
  void remember(uint32_t* word) { unpublished_.push_back(word); }
  void publish();
  std::vector<uint32_t*> unpublished_;
  std::unordered_set<const MethodInfo*> inStoreForm_;  // methods whose code word is one of them
  std::vector<int> unpublishedPieces_;
};

}  // namespace vylo
