/*
 * Checks a class's bytecode in one pass per method, walking the instructions in code order with a
 * model of the types in the locals and on the stack. At branch targets and handlers the model is
 * compared with the method's stack map. verifyClass runs init, initialFrame, verifyCode and
 * checkMapOffsets in that order on one shared Verifier. A rule that does not hold ends the work
 * for the whole class through fail or formatError.
 */
#include "compiler/verifier.h"

#include <algorithm>

#include "compiler/bytecodes.h"
#include "compiler/class_file_parser.h"
#include "compiler/class_space.h"
#include "compiler/descriptor_codec.h"
#include "compiler/descriptors.h"

namespace vylo {

using VerifierTypes::fail;
using VerifierTypes::isAssignable;

namespace {
constexpr int kMaxArgumentWords = 255;
}  // namespace

// Answers nullopt for a class without a ClassInfo, with nothing checked. The first failure leaves
// the loop, so the methods after it stay unchecked.
LinkStatus Verifier::verifyClass(ClassDescriptor* cls) {
  ClassInfo* info = ClassInfo::of(cls);
  if (info == nullptr) return std::nullopt;
  // Types left by an earlier method or class are still in the arrays, so init and initialFrame
  // must both run before any code is walked.
  static Verifier* shared = new Verifier();  // one for every class: its arrays only grow
  Verifier& v = *shared;
  return guard([&] {
    LinkContextScope context(info->name);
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
  handlerTypes_.clear();
}

// Builds the state before offset 0 from the descriptor: the receiver if there is one, then the
// parameters, then top. An instance method taking an int and a long fills four locals: this, int,
// long and the long's second half.
void Verifier::initialFrame() {
  uninitializedThis_ = false;
  depth_ = 0;
  std::vector<int> types;
  DescriptorCodec::Decoder decoder(method_->descriptor);
  int t = decoder.next();
  for (; t != tc::kVoid && t != tc::kEnd; t = decoder.next()) types.push_back(t);
  returnType_ = vt::kTop;
  // Decoding that stops at the end, not at void, has read the return type last. From int, long,
  // double the double is taken off as returnType_, and two parameters remain. A void method keeps
  // top there.
  if (t == tc::kEnd && !types.empty()) {
    returnType_ = VerifierTypes::ofTypeCode(types.back());
    types.pop_back();
  }
  int words = method_->isStatic() ? 0 : 1;
  for (int type : types) words += type::isWide(type) ? 2 : 1;
  if (words > kMaxArgumentWords || words > maxLocals_) formatError();

  std::fill(locals_.begin(), locals_.begin() + maxLocals_, vt::kTop);
  int slot = 0;
  if (!method_->isStatic()) {
    ClassDescriptor* cls = method_->klass;
    // java.lang.Object's constructor has no superclass constructor to call: its this starts initialized.
    if (method_->nameId == names::kInit && cls->superclass != nullptr) {
      locals_[slot++] = vt::kUninitializedThis;
      uninitializedThis_ = true;
    } else {
      locals_[slot++] = vt::of(cls);
    }
  }
  for (int type : types) {
    VType v = VerifierTypes::ofTypeCode(type);
    locals_[slot++] = v;
    if (vt::isWide(v)) locals_[slot++] = vt::secondHalf(v);
  }
}

// ---------------------------------------------------------------- the pass

void Verifier::verifyCode() {
  const std::vector<int32_t>& h = method_->handlers;
  int handlers = static_cast<int>(h.size() / 4);
  for (int i = 0; i < handlers; i++) {
    int catchIndex = h[4 * i + 3];
    VType t = catchIndex == 0 ? throwable_ : VerifierTypes::ofClassEntry(*pool_, catchIndex);
    if (!isAssignable(t, throwable_)) fail(12);
    handlerTypes_.push_back(t);
  }

  StackMapView map(*method_);
  int nextFrame = 0;
  bool fallsThrough = true;  // from the initial frame into offset 0
  for (int pc = 0; pc < codeLength_;) {
    if (nextFrame < map.frameCount() && map.offset(nextFrame) < pc) fail(33);  // a frame inside an instruction
    bool hasFrame = nextFrame < map.frameCount() && map.offset(nextFrame) == pc;
    // With nothing falling through, the frame alone supplies the state and must exist. Otherwise
    // the incoming state is checked against the frame and then replaced by it, since other paths
    // may bring wider types.
    if (!fallsThrough) atFrame(pc, kSet | kRequired, 10);
    else if (hasFrame) atFrame(pc, kCheck | kSet, 10);
    if (hasFrame) nextFrame++;
    // Done before the instruction changes the state: an exception it throws leaves with the locals
    // as they were on entry.
    checkHandlers(pc);
    int length = instructionLength(pc);
    fallsThrough = checkInstruction(pc);
    for (int i = 0; length > 1 && i < handlers; i++) {
      for (int edge : {h[4 * i], h[4 * i + 1]}) {
        // A range may start or end only between instructions. For three bytes at 10, an edge at 11
        // or 12 fails and one at 13 passes.
        if (edge > pc && edge < pc + length) fail(43);
      }
    }
    pc += length;
  }
  if (nextFrame < map.frameCount()) fail(33);  // frames beyond the code
  if (fallsThrough) fail(34);
}

// Length of the instruction at pc, checked before any of its operands is read.
int Verifier::instructionLength(int pc) {
  int op = code_[pc];
  if (!bc::isDefined(op) || op == bc::jsr || op == bc::ret || op == bc::jsr_w) fail(26);
  if (op == bc::wide) {
    if (pc + 1 >= codeLength_) fail(41);
    int widened = code_[pc + 1];
    bool local = (widened >= bc::iload && widened <= bc::aload) || (widened >= bc::istore && widened <= bc::astore);
    if (!local && widened != bc::iinc) fail(26);
  } else if (op == bc::tableswitch || op == bc::lookupswitch) {
    // Operands begin at the next multiple of four after the opcode: 8 for a switch at 5 as well as
    // at 7.
    int operands = (pc + 4) & ~3;
    if (operands + 12 > codeLength_) fail(41);
    // An empty key range or a negative pair count is no instruction.
    if (op == bc::tableswitch ? s4(operands + 8) < s4(operands + 4) : s4(operands + 4) < 0) fail(26);
  }
  int length = bc::instructionLength(code_, codeLength_, pc);
  if (length == 0) fail(41);
  return length;
}

// Runs after verifyCode because newSites_ is complete only once every instruction has been seen.
void Verifier::checkMapOffsets() {
  StackMapView map(*method_);
  for (int frame = 0; frame < map.frameCount(); frame++) {
    for (StackMapView::List list : {map.locals(frame), map.stack(frame)}) {
      for (int i = 0; i < list.length; i++) {
        // Entries from kUninitialized up carry the offset of a new instruction: kUninitialized +
        // 12 needs a mark in newSites_[12].
        if (list.entries[i] < stackmap::kUninitialized) continue;
        int offset = list.entries[i] - stackmap::kUninitialized;
        if (offset >= codeLength_ || !newSites_[offset]) fail(42);
      }
    }
  }
}

// ---------------------------------------------------------------- frames

void Verifier::atFrame(int pc, int use, int code) {
  // Compares the state with the frame at pc, adopts the frame, or both, as use asks. The check
  // reads the state before the set overwrites it.
  StackMapView map(*method_);
  int frame = map.frameAt(pc);
  if (frame < 0) {
    if (use & kRequired) fail(code);
    return;
  }
  bool sawThis = false;
  for (int part = 0; part < 2; part++) {
    StackMapView::List list = part == 0 ? map.locals(frame) : map.stack(frame);
    if (static_cast<int>(scratch_.size()) < 2 * list.length) scratch_.resize(2 * list.length);
    int words = StackMap::expand(list, *pool_, scratch_.data(), &sawThis);
    VType* state = part == 0 ? locals_.data() : stack_.data();
    if (words > (part == 0 ? maxLocals_ : maxStack_)) fail(code);
    if (use & kCheck) {
      // The stack must agree in depth exactly; locals past the end of the frame's list need no
      // check, as they count as top.
      if (part == 1 && words != depth_) fail(code);
      for (int i = 0; i < words; i++) {
        if (!isAssignable(state[i], scratch_[i])) fail(code);
      }
    }
    if (use & kSet) {
      std::copy(scratch_.begin(), scratch_.begin() + words, state);
      if (part == 0) std::fill(locals_.begin() + words, locals_.begin() + maxLocals_, vt::kTop);
      else depth_ = words;
    }
  }
  // A frame may list local 0 as top, which takes anything, so the types alone would let a
  // constructor lose track that this is still uninitialized.
  if ((use & kCheck) && uninitializedThis_ && !sawThis) fail(code);
  if (use & kSet) uninitializedThis_ = sawThis;
}

// The state on entry to each handler covering pc: these locals, the exception alone on the stack.
void Verifier::checkHandlers(int pc) {
  // The exception replaces the stack only while atFrame looks; the instruction at pc still needs
  // the real one. The end of a range is exclusive: 4 to 10 covers 4 through 9.
  const std::vector<int32_t>& h = method_->handlers;
  for (size_t i = 0; i < handlerTypes_.size(); i++) {
    if (pc < h[4 * i] || pc >= h[4 * i + 1]) continue;
    int savedDepth = depth_;
    VType savedBottom = stack_[0];
    stack_[0] = handlerTypes_[i];
    depth_ = 1;
    atFrame(h[4 * i + 2], kCheck | kRequired, 8);
    stack_[0] = savedBottom;
    depth_ = savedDepth;
  }
}

bool Verifier::inHandlerRange(int pc) const {
  const std::vector<int32_t>& h = method_->handlers;
  for (size_t i = 0; i < handlerTypes_.size(); i++) {
    if (pc >= h[4 * i] && pc < h[4 * i + 1]) return true;
  }
  return false;
}

void Verifier::checkBranch(int pc, int target) {
  atFrame(target, kCheck | kRequired, 8);
  // Going back could run the same new again while its earlier object is still uninitialized, and
  // both would carry one type.
  if (target < pc && holdsUninitialized()) fail(9);
}

// ---------------------------------------------------------------- stack and locals

void Verifier::push(VType t) {
  if (depth_ >= maxStack_) fail(1);
  stack_[depth_++] = t;
}

void Verifier::pushValue(VType t) {
  push(t);
  if (vt::isWide(t)) push(vt::secondHalf(t));
}

VType Verifier::pop() {
  if (depth_ == 0) fail(2);
  return stack_[--depth_];
}

VType Verifier::pop(VType expected) {
  VType t = pop();
  if (!isAssignable(t, expected)) fail(4);
  return t;
}

VType Verifier::popValue(VType expected) {
  if (vt::isWide(expected)) pop(vt::secondHalf(expected));
  return pop(expected);
}

VType Verifier::popOneWord() {
  VType t = pop();
  if (!vt::isOneWord(t)) fail(3);
  return t;
}

void Verifier::popTwoWords(VType* deeper, VType* top) {
  if (depth_ < 2) fail(2);
  if (vt::isSecondHalf(stack_[depth_ - 2])) fail(3);  // would split a long or double
  *deeper = stack_[depth_ - 2];
  *top = stack_[depth_ - 1];
  depth_ -= 2;
}

VType Verifier::load(int index, VType expected) {
  if (index >= maxLocals_) fail(5);
  if (!isAssignable(locals_[index], expected)) fail(6);
  return locals_[index];
}

void Verifier::loadValue(int index, VType expected) {
  load(index, expected);
  if (vt::isWide(expected)) load(index + 1, vt::secondHalf(expected));
  pushValue(expected);
}

// A long or double is only valid as a pair. With a long in locals 2 and 3, a store to 3 turns 2
// into top, and a store to 2 turns 3 into top.
void Verifier::store(int index, VType t) {
  if (index >= maxLocals_) fail(5);
  VType old = locals_[index];
  if (vt::isWide(old)) {  // the second word loses its first
    if (index + 1 >= maxLocals_) fail(5);
    locals_[index + 1] = vt::kTop;
  } else if (vt::isSecondHalf(old)) {
    if (index == 0) fail(7);
    locals_[index - 1] = vt::kTop;
  }
  locals_[index] = t;
}

// The first word goes in first: that store clears any old pair at index, so the second cannot wipe
// the word just written.
void Verifier::storeValue(int index, VType t) {
  store(index, t);
  if (vt::isWide(t)) store(index + 1, vt::secondHalf(t));
}

void Verifier::replaceEverywhere(VType from, VType to) {
  std::replace(locals_.begin(), locals_.begin() + maxLocals_, from, to);
  std::replace(stack_.begin(), stack_.begin() + depth_, from, to);
}

bool Verifier::holdsUninitialized() const {
  auto uninitialized = [](VType t) { return vt::isUninitialized(t); };
  return std::any_of(locals_.begin(), locals_.begin() + maxLocals_, uninitialized) ||
         std::any_of(stack_.begin(), stack_.begin() + depth_, uninitialized);
}

}  // namespace vylo
