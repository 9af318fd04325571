/*
 * Verifies a class in one pass per method: instructions are walked in code order with modelled
 * types for locals and stack, which are compared with the stack map's frames at branch targets and
 * handlers. init expands the frames and sorts the handlers, initialFrame sets the state at offset
 * 0, verifyCode walks, and checkMapOffsets looks at the map again afterwards. To save work,
 * liveLocals_ bounds the locals that can differ from top, and changedLocals_ names those that
 * handlers must be compared with again. spend counts the work of the whole class and stops it at a
 * limit.
 */
#include "compiler/verify/verifier.h"

#include <algorithm>
#include <unordered_map>

#include "classes/class_space.h"
#include "classes/descriptor_codec.h"
#include "classes/descriptors.h"
#include "compiler/classfile/bytecodes.h"
#include "compiler/classfile/class_file_parser.h"
#include "compiler/verify/receiver_returns.h"

namespace vylo {

using VerifierTypes::fail;
using VerifierTypes::isAssignable;
using VerifierTypes::requireAssignable;

namespace {
constexpr int kMaxArgumentWords = 255;
// Work allowed per class: this many units per code byte, stack-map word
// and handler word of its methods, and a base. Real code stays far below it.
constexpr int64_t kWorkPerUnit = 32;
constexpr int64_t kBaseWork = 4 << 20;
// A visit to a handler costs as much as comparing this many words.
constexpr int64_t kHandlerVisit = 4;
}  // namespace

LinkStatus Verifier::verifyClass(ClassDescriptor* cls) {
  ClassInfo* info = ClassInfo::of(cls);
  if (info == nullptr) return std::nullopt;
  static Verifier* shared = new Verifier();  // one for every class: its arrays only grow
  Verifier& v = *shared;
  return guard([&] {
    LinkContextScope context(info->name);
    VerifierTypes::ObjectClassScope object;
    int64_t size = 0;
    for (const MethodInfo& m : info->methods) size += m.bytecode.size() + m.stackMap.size() + m.handlers.size();
    // Reset here and not in init, so that the methods of a class share one allowance.
    v.work_ = 0;
    // A class of 1000 units may spend 32 * 1000 + 4194304 = 4226304, so a small class lives mostly
    // on the base.
    v.workLimit_ = kWorkPerUnit * size + kBaseWork;
    v.throwable_ = VerifierTypes::ofClassNamed("java.lang.Throwable");
    v.string_ = VerifierTypes::ofClassNamed("java.lang.String");
    for (MethodInfo& m : info->methods) {
      if (m.bytecode.empty()) continue;
      v.init(m, *info->pool);
      v.initialFrame();
      v.verifyCode();
      v.checkMapOffsets();
    }
  });
}

void Verifier::init(MethodInfo& m, ConstantPool& pool) {
  method_ = &m;
  code_ = m.bytecode.data();
  codeLength_ = static_cast<int>(m.bytecode.size());
  pool_ = &pool;
  maxStack_ = m.maxStack;
  maxLocals_ = m.maxLocals;
  // The stack keeps one word even when max stack is 0: handlers are matched with their exception on it.
  if (static_cast<int>(stack_.size()) < std::max(maxStack_, 1)) stack_.resize(std::max(maxStack_, 1));
  if (static_cast<int>(locals_.size()) < maxLocals_) locals_.resize(maxLocals_);
  newSites_.assign(codeLength_, false);
  expandFrames();
  prepareHandlers();
}

void Verifier::spend(int64_t units) {
  work_ += units;
  if (work_ > workLimit_) formatError();
}

// Every frame's lists as verifier types; equal lists are expanded once.
void Verifier::expandFrames() {
  // Frames hold indexes into the one array frameTypes_, not pointers, because a resize may move
  // it.
  StackMapView map(*method_);
  frames_.assign(map.frameCount(), Frame());
  frameTypes_.clear();
  struct Expanded {
    int start, words;
    bool uninitializedThis;
  };
  std::unordered_map<uint32_t, Expanded> expanded;  // by the list's position in the map
  auto expand = [&](uint32_t position, int* start, int* words, bool* uninitializedThis) {
    auto it = expanded.find(position);
    if (it == expanded.end()) {
      StackMapView::List list = map.list(position);
      Expanded e{static_cast<int>(frameTypes_.size()), 0, false};
      // Grown to the largest size the list can need, then cut back: an int and a long take four
      // words for a moment and keep three.
      frameTypes_.resize(e.start + 2 * list.length);
      e.words = StackMapTypes::expand(list, *pool_, frameTypes_.data() + e.start, &e.uninitializedThis);
      frameTypes_.resize(e.start + e.words);
      it = expanded.emplace(position, e).first;
    }
    *start = it->second.start;
    *words = it->second.words;
    *uninitializedThis = *uninitializedThis || it->second.uninitializedThis;
    // A shared list is charged for each frame that uses it, though its types are stored once.
    spend(*words);
  };
  for (int f = 0; f < map.frameCount(); f++) {
    Frame& frame = frames_[f];
    expand(map.localsPosition(f), &frame.locals, &frame.localWords, &frame.uninitializedThis);
    expand(map.stackPosition(f), &frame.stack, &frame.stackWords, &frame.uninitializedThis);
  }
}

void Verifier::prepareHandlers() {
  const std::vector<int32_t>& h = method_->handlers;
  int handlers = static_cast<int>(h.size() / 4);
  handlerTypes_.clear();
  // -1 means no frame at the handler's offset. That is not an error yet; checkHandler raises it
  // when the range is entered.
  handlerFrames_.assign(handlers, -1);
  handlersByStart_.resize(handlers);
  handlerCovers_.assign(handlers, false);
  // One longer than the code, since a range may end at codeLength_ itself.
  handlerEdges_.assign(codeLength_ + 1, false);
  StackMapView map(*method_);
  for (int i = 0; i < handlers; i++) {
    handlersByStart_[i] = i;
    handlerFrames_[i] = map.frameAt(h[4 * i + 2]);
    for (int edge : {h[4 * i], h[4 * i + 1]}) {
      if (edge >= 0 && edge <= codeLength_) handlerEdges_[edge] = true;
    }
  }
  // checkHandlers can then take up handlers with a single index that moves forward with pc.
  std::stable_sort(handlersByStart_.begin(), handlersByStart_.end(), [&](int a, int b) { return h[4 * a] < h[4 * b]; });
  nextHandler_ = 0;
  coveringHandlers_.clear();
  endings_.clear();
  activeHandlers_ = 0;
  changedLocals_.clear();
  allLocalsChanged_ = false;
}

// Derives the state at offset 0 from the descriptor. An instance method with a double and an int
// fills locals 0 to 3: this, double, its second half, int.
void Verifier::initialFrame() {
  uninitializedThis_ = false;
  depth_ = 0;
  std::vector<int> types;
  DescriptorCodec::Decoder decoder(method_->descriptor);
  int t = decoder.next();
  for (; t != tc::kVoid && t != tc::kEnd; t = decoder.next()) types.push_back(t);
  returnType_ = vtype::kTop;
  if (t == tc::kEnd && !types.empty()) {
    returnType_ = VerifierTypes::ofTypeCode(types.back());
    types.pop_back();
  }
  int words = method_->isStatic() ? 0 : 1;
  for (int type : types) words += type::isWide(type) ? 2 : 1;
  if (words > kMaxArgumentWords || words > maxLocals_) formatError();

  // Only the locals the last method used can be other than top.
  std::fill(locals_.begin(), locals_.begin() + std::min<size_t>(liveLocals_, locals_.size()), vtype::kTop);
  int slot = 0;
  if (!method_->isStatic()) {
    ClassDescriptor* cls = method_->klass;
    // java.lang.Object's constructor has no superclass constructor to call: its this starts initialized.
    if (method_->nameId == names::kInit && cls->superclass != nullptr) {
      locals_[slot++] = vtype::kUninitializedThis;
      uninitializedThis_ = true;
    } else {
      locals_[slot++] = vtype::of(cls);
    }
  }
  for (int type : types) {
    VType v = VerifierTypes::ofTypeCode(type);
    locals_[slot++] = v;
    if (vtype::isWide(v)) locals_[slot++] = vtype::secondHalf(v);
  }
  // Everything from liveLocals_ on is top; atFrame, replaceEverywhere and holdsUninitialized rely
  // on that to stop early.
  liveLocals_ = slot;
}

// ---------------------------------------------------------------- the pass

void Verifier::verifyCode() {
  const std::vector<int32_t>& h = method_->handlers;
  int handlers = static_cast<int>(h.size() / 4);
  for (int i = 0; i < handlers; i++) {
    int catchIndex = h[4 * i + 3];
    VType t = catchIndex == 0 ? throwable_ : VerifierTypes::ofClassEntry(*pool_, catchIndex);
    // A catch type known only by name catches nothing: no object of it can exist.
    if (!isAssignable(t, throwable_) && !VerifierTypes::isUnresolved(t)) fail(12);
    handlerTypes_.push_back(t);
  }

  StackMapView map(*method_);
  int nextFrame = 0;
  bool fallsThrough = true;  // from the initial frame into offset 0
  ReceiverReturns receiver(*method_);
  for (int pc = 0; pc < codeLength_;) {
    if (nextFrame < map.frameCount() && map.offset(nextFrame) < pc) fail(33);  // a frame inside an instruction
    bool hasFrame = nextFrame < map.frameCount() && map.offset(nextFrame) == pc;
    // Where nothing falls in, the frame is the only source of the state and has to be there. Where
    // something does, the incoming state is tested before the frame replaces it.
    if (!fallsThrough) atFrame(pc, kSet | kRequired, 10);
    else if (hasFrame) atFrame(pc, kCheck | kSet, 10);
    if (hasFrame) nextFrame++;
    checkHandlers(pc);
    // Must precede checkInstruction and receiver.note, which read operand bytes that have to lie
    // inside the code.
    int length = instructionLength(pc);
    checkInstruction(pc);
    receiver.note(pc, hasFrame);
    fallsThrough = bc::fallsThrough(bc::info(code_[pc]).branch);
    // The first byte and the one after the instruction are allowed edges: three bytes at 20 reject
    // 21 and 22 but not 23.
    for (int at = pc + 1; at < pc + length; at++) {
      if (handlerEdges_[at]) fail(43);
    }
    pc += length;
  }
  if (nextFrame < map.frameCount()) fail(33);  // frames beyond the code
  if (fallsThrough) fail(34);
  // Set only once the whole code has been walked, as a later store to local 0 would still withdraw
  // the answer.
  if (receiver.onlyReceiver()) method_->access |= methodflag::kReturnsThis;
}

// Length of the instruction at pc, checked before any of its operands is read.
int Verifier::instructionLength(int pc) {
  int op = code_[pc];
  if (!bc::isDefined(op)) fail(26);
  bc::Branch branch = bc::info(op).branch;
  if (branch == bc::kSubroutine || branch == bc::kSubroutineReturn) fail(26);  // jsr, jsr_w and ret
  if (op == bc::wide) {
    if (pc + 1 >= codeLength_) fail(41);
    int widened = code_[pc + 1];
    bool local = (widened >= bc::iload && widened <= bc::aload) || (widened >= bc::istore && widened <= bc::astore);
    if (!local && widened != bc::iinc) fail(26);
  } else if (op == bc::tableswitch || op == bc::lookupswitch) {
    // Rounds up past the opcode to a multiple of four: a switch at 8 has operands at 12, one at 9
    // also at 12.
    int operands = (pc + 4) & ~3;
    if (operands + 12 > codeLength_) fail(41);
    // An empty key range or a negative pair count is no instruction.
    if (op == bc::tableswitch ? s4(operands + 8) < s4(operands + 4) : s4(operands + 4) < 0) fail(26);
  }
  int length = bc::instructionLength(code_, codeLength_, pc);
  if (length == 0) fail(41);
  return length;
}

// Has to wait for the end of the walk, when every new has left its mark in newSites_.
void Verifier::checkMapOffsets() {
  StackMapView map(*method_);
  for (int frame = 0; frame < map.frameCount(); frame++) {
    for (StackMapView::List list : {map.locals(frame), map.stack(frame)}) {
      for (int i = 0; i < list.length; i++) {
        if (list.entries[i] < stackmap::kUninitialized) continue;
        // Unsigned, so that a very large entry stays large and fails the bound instead of turning
        // negative.
        uint32_t offset = list.entries[i] - stackmap::kUninitialized;
        if (offset >= static_cast<uint32_t>(codeLength_) || !newSites_[offset]) fail(42);
      }
    }
  }
}

// ---------------------------------------------------------------- frames

void Verifier::atFrame(int pc, int use, int code) {
  StackMapView map(*method_);
  int index = map.frameAt(pc);
  if (index < 0) {
    if (use & kRequired) fail(code);
    return;
  }
  const Frame& frame = frames_[index];
  // Comes first because the loops and copies below index locals_ and stack_ by the frame's word
  // counts.
  if (frame.localWords > maxLocals_ || frame.stackWords > maxStack_) fail(code);
  const VType* locals = frameTypes_.data() + frame.locals;
  const VType* stack = frameTypes_.data() + frame.stack;
  if (use & kCheck) {
    spend(frame.localWords + frame.stackWords);
    if (frame.stackWords != depth_) fail(code);
    for (int i = 0; i < frame.localWords; i++) {
      if (locals_[i] != locals[i]) requireAssignable(locals_[i], locals[i], code);
    }
    for (int i = 0; i < depth_; i++) {
      if (stack_[i] != stack[i]) requireAssignable(stack_[i], stack[i], code);
    }
    // Local 0 may be listed as top, which would accept uninitialized this; the flag keeps a
    // constructor from dropping it unseen.
    if (uninitializedThis_ && !frame.uninitializedThis) fail(code);
  }
  if (use & kSet) {
    spend(std::max(liveLocals_, frame.localWords) + frame.stackWords);
    std::copy(locals, locals + frame.localWords, locals_.begin());
    // With six live locals and a frame of four words, locals 4 and 5 go back to top and
    // liveLocals_ falls to 4.
    if (liveLocals_ > frame.localWords) std::fill(locals_.begin() + frame.localWords, locals_.begin() + liveLocals_, vtype::kTop);
    liveLocals_ = frame.localWords;
    std::copy(stack, stack + frame.stackWords, stack_.begin());
    depth_ = frame.stackWords;
    uninitializedThis_ = frame.uninitializedThis;
    // The copy bypasses setLocal, so changedLocals_ is incomplete and handlers must be compared
    // whole.
    allLocalsChanged_ = true;
  }
}

void Verifier::checkBranch(int pc, int target) {
  atFrame(target, kCheck | kRequired, 8);
  // A loop back could reach the same new while its last object is uninitialized, and the two would
  // share one type.
  if (target < pc && holdsUninitialized()) fail(9);
}

// ---------------------------------------------------------------- handlers

// The state on entry to each handler covering pc: these locals, the
// exception alone on the stack. A handler is checked whole when it starts
// and after a frame; otherwise only the locals written since the last pc.
void Verifier::checkHandlers(int pc) {
  const std::vector<int32_t>& h = method_->handlers;
  auto later = [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first > b.first; };
  // Ends are exclusive: a range from 4 to 10 is dropped when pc reaches 10. coveringHandlers_
  // still lists the handler until the compaction below, with handlerCovers_ false.
  while (!endings_.empty() && endings_.front().first <= pc) {
    handlerCovers_[endings_.front().second] = false;
    activeHandlers_--;
    std::pop_heap(endings_.begin(), endings_.end(), later);
    endings_.pop_back();
  }
  while (nextHandler_ < handlersByStart_.size() && h[4 * handlersByStart_[nextHandler_]] <= pc) {
    int handler = handlersByStart_[nextHandler_++];
    if (h[4 * handler + 1] <= pc) continue;  // an empty range, or one already behind
    handlerCovers_[handler] = true;
    activeHandlers_++;
    coveringHandlers_.push_back(handler);
    endings_.emplace_back(h[4 * handler + 1], handler);
    std::push_heap(endings_.begin(), endings_.end(), later);
    checkHandler(handler);
  }
  // Compares what changed since the last pc, before the instruction at this one runs. Handlers
  // that have ended are squeezed out of coveringHandlers_ on the way.
  if (activeHandlers_ > 0 && (allLocalsChanged_ || !changedLocals_.empty())) {
    size_t kept = 0;
    for (int handler : coveringHandlers_) {
      if (!handlerCovers_[handler]) continue;
      coveringHandlers_[kept++] = handler;
      if (allLocalsChanged_) {
        checkHandler(handler);
        continue;
      }
      // The index is not -1 here: checkHandler failed on that when the range began.
      const Frame& frame = frames_[handlerFrames_[handler]];
      if (uninitializedThis_ && !frame.uninitializedThis) fail(8);
      const VType* locals = frameTypes_.data() + frame.locals;
      for (int i : changedLocals_) {
        // A local past the frame's words is top there and takes anything.
        if (i < frame.localWords && locals_[i] != locals[i]) requireAssignable(locals_[i], locals[i], 8);
      }
    }
    coveringHandlers_.resize(kept);
    if (!allLocalsChanged_) spend(static_cast<int64_t>(kept) * (kHandlerVisit + static_cast<int64_t>(changedLocals_.size())));
  }
  // Cleared even with no handler active, because a handler starting later is checked whole by
  // checkHandler.
  changedLocals_.clear();
  allLocalsChanged_ = false;
}

// The whole state at a handler's entry against its frame.
void Verifier::checkHandler(int handler) {
  int index = handlerFrames_[handler];
  if (index < 0) fail(8);
  const Frame& frame = frames_[index];
  const VType* locals = frameTypes_.data() + frame.locals;
  // Must hold before frame.stack is used as an index, since a frame without stack words has no
  // entry of its own there.
  if (frame.stackWords != 1) fail(8);
  requireAssignable(handlerTypes_[handler], frameTypes_[frame.stack], 8);
  if (uninitializedThis_ && !frame.uninitializedThis) fail(8);
  spend(kHandlerVisit + frame.localWords);
  for (int i = 0; i < frame.localWords; i++) {
    if (locals_[i] != locals[i]) requireAssignable(locals_[i], locals[i], 8);
  }
}

// ---------------------------------------------------------------- stack and locals

void Verifier::push(VType t) {
  if (depth_ >= maxStack_) fail(1);
  stack_[depth_++] = t;
}

void Verifier::pushValue(VType t) {
  push(t);
  if (vtype::isWide(t)) push(vtype::secondHalf(t));
}

VType Verifier::pop() {
  if (depth_ == 0) fail(2);
  return stack_[--depth_];
}

VType Verifier::pop(VType expected) {
  VType t = pop();
  requireAssignable(t, expected, 4);
  return t;
}

VType Verifier::popValue(VType expected) {
  if (vtype::isWide(expected)) pop(vtype::secondHalf(expected));
  return pop(expected);
}

VType Verifier::popOneWord() {
  VType t = pop();
  if (!vtype::isOneWord(t)) fail(3);
  return t;
}

void Verifier::popTwoWords(VType* deeper, VType* top) {
  if (depth_ < 2) fail(2);
  if (vtype::isSecondHalf(stack_[depth_ - 2])) fail(3);  // would split a long or double
  *deeper = stack_[depth_ - 2];
  *top = stack_[depth_ - 1];
  depth_ -= 2;
}

VType Verifier::load(int index, VType expected) {
  if (index >= maxLocals_) fail(5);
  requireAssignable(locals_[index], expected, 6);
  return locals_[index];
}

void Verifier::loadValue(int index, VType expected) {
  load(index, expected);
  if (vtype::isWide(expected)) load(index + 1, vtype::secondHalf(expected));
  pushValue(expected);
}

// Every write to a local passes here: the handlers covering the code see it.
void Verifier::setLocal(int index, VType t) {
  // Writing the type already held leaves no trace, so an int counter stored over itself costs no
  // handler check.
  if (locals_[index] == t) return;
  locals_[index] = t;
  changedLocals_.push_back(index);
  if (index >= liveLocals_) liveLocals_ = index + 1;
}

void Verifier::store(int index, VType t) {
  if (index >= maxLocals_) fail(5);
  VType old = locals_[index];
  // Half a pair is no value. If locals 2 and 3 hold a double, writing 3 makes 2 top and writing 2
  // makes 3 top.
  if (vtype::isWide(old)) {  // the second word loses its first
    if (index + 1 >= maxLocals_) fail(5);
    setLocal(index + 1, vtype::kTop);
  } else if (vtype::isSecondHalf(old)) {
    if (index == 0) fail(7);
    setLocal(index - 1, vtype::kTop);
  }
  setLocal(index, t);
}

void Verifier::storeValue(int index, VType t) {
  // Clears an old pair at index first, so the second store finds no half there that would make it
  // wipe this word.
  store(index, t);
  if (vtype::isWide(t)) store(index + 1, vtype::secondHalf(t));
}

void Verifier::replaceEverywhere(VType from, VType to) {
  spend(liveLocals_ + depth_);
  // Locals go through setLocal so that handlers see the change; the stack is replaced directly, as
  // handlers start with the exception alone.
  for (int i = 0; i < liveLocals_; i++) {
    if (locals_[i] == from) setLocal(i, to);
  }
  std::replace(stack_.begin(), stack_.begin() + depth_, from, to);
}

bool Verifier::holdsUninitialized() {
  spend(liveLocals_ + depth_);
  auto uninitialized = [](VType t) { return vtype::isUninitialized(t); };
  return std::any_of(locals_.begin(), locals_.begin() + liveLocals_, uninitialized) ||
         std::any_of(stack_.begin(), stack_.begin() + depth_, uninitialized);
}

}  // namespace vylo
