// The bytecode verifier: one linear pass per method over the CLDC StackMap.
// Each instruction is checked against an abstract state (operand stack and
// locals as verifier types, see verifier_types.h); the method's stack map
// supplies the state at every branch target, handler and instruction after
// an unconditional transfer, so nothing is iterated to a fixed point.
//
// A violation fails the whole class with java.lang.NoClassDefFoundError
// "verify error " + code + " in " + class; linking errors met while resolving
// come back as themselves. As a by-product every method that contains an
// invoke instruction gains methodflag::kInvokes, which the translator reads
// (stack check and yield points). Callers set the class space; the class
// definer sets cls::kVerified on success.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "classes/class_info.h"
#include "classes/constant_pool.h"
#include "classes/link_error.h"
#include "compiler/verify/stack_map.h"
#include "compiler/verify/verifier_types.h"

namespace vylo {

class Verifier {
 public:
  // Verifies every method with bytecode, in declaration order. A class that
  // was not defined from a class file has nothing to verify.
  static LinkStatus verifyClass(ClassDescriptor* cls);

 private:
  // The per-method steps (the linking context names the class).
  void init(MethodInfo& m, ConstantPool& pool);
  void expandFrames();
  void prepareHandlers();
  void initialFrame();
  void verifyCode();
  void checkMapOffsets();

  // Verification work is bounded by the class's size: past the bound the
  // class is refused as malformed, so no class file costs more than linear time.
  void spend(int64_t units);

  // Frames, expanded to verifier types once per method.
  struct Frame {
    int locals = 0, localWords = 0;  // positions in frameTypes_
    int stack = 0, stackWords = 0;
    bool uninitializedThis = false;
  };
  enum FrameUse { kCheck = 1, kSet = 2, kRequired = 4 };
  void atFrame(int pc, int use, int code);
  void checkBranch(int pc, int target);

  // Handlers: those covering pc are checked when they start and again for
  // each local that changes while they cover the code.
  void checkHandlers(int pc);
  void checkHandler(int handler);
  bool inHandlerRange() const { return activeHandlers_ > 0; }

  // Stack and locals.
  void push(VType t);
  void pushValue(VType t);  // both words of a wide type
  VType pop();              // any word, code 2 when empty
  VType pop(VType expected);
  VType popValue(VType expected);  // both words of a wide type; answers the first
  VType popOneWord();
  void popTwoWords(VType* deeper, VType* top);  // a word pair, not splitting a long or double
  VType load(int index, VType expected);
  void loadValue(int index, VType expected);
  void setLocal(int index, VType t);
  void store(int index, VType t);
  void storeValue(int index, VType t);
  void replaceEverywhere(VType from, VType to);
  bool holdsUninitialized();

  // Instructions (verifier_instructions.cpp): by their row of bytecodes.def
  // or by a rule of their own.
  int instructionLength(int pc);
  void checkInstruction(int pc);
  void loadConstant(int index, bool wide);
  void localAccess(int op, int index);
  void checkArrayAccess(int op);
  void moveWords(int op);
  void checkSwitch(int pc);
  void checkField(int op, int index);
  VType receiverType(int memberIndex, const ClassDescriptor* declaring, uint32_t access);
  void checkInvoke(int op, int pc);
  void initializeObject(VType named);
  void checkObjectInstruction(int op, int pc);
  int u1(int at) const { return code_[at]; }
  int u2(int at) const { return code_[at] << 8 | code_[at + 1]; }
  int s2(int at) const { return static_cast<int16_t>(u2(at)); }
  int s4(int at) const {
    return static_cast<int32_t>(static_cast<uint32_t>(u2(at)) << 16 | static_cast<uint32_t>(u2(at + 2)));
  }

  MethodInfo* method_ = nullptr;
  const uint8_t* code_ = nullptr;
  int codeLength_ = 0;
  ConstantPool* pool_ = nullptr;
  VType returnType_ = vtype::kTop;  // top for void
  std::vector<VType> stack_;
  int depth_ = 0;
  int maxStack_ = 0;
  std::vector<VType> locals_;
  int maxLocals_ = 0;
  int liveLocals_ = 0;  // locals from here on are top
  std::vector<bool> newSites_;  // one per code offset: a `new` the pass has met
  bool uninitializedThis_ = false;
  int64_t work_ = 0, workLimit_ = 0;

  std::vector<Frame> frames_;
  std::vector<VType> frameTypes_;

  std::vector<VType> handlerTypes_;     // catch type of each handler
  std::vector<int> handlerFrames_;      // the frame at each handler's pc, or -1
  std::vector<int> handlersByStart_;    // handler numbers by rising start
  size_t nextHandler_ = 0;              // in handlersByStart_: the next to start
  std::vector<int> coveringHandlers_;   // handlers that have started (some may have ended)
  std::vector<std::pair<int, int>> endings_;  // (end, handler) of started ones, a min-heap
  std::vector<bool> handlerCovers_;     // per handler: covers the current pc
  int activeHandlers_ = 0;
  std::vector<bool> handlerEdges_;      // one per code offset: some handler starts or ends there
  std::vector<int> changedLocals_;      // locals written since the handlers were last checked
  bool allLocalsChanged_ = false;  // a frame was adopted: every local may differ

  std::vector<int> argumentTypes_;   // type codes of the invoke being checked
  VType throwable_ = vtype::kNull, string_ = vtype::kNull;
};

}  // namespace vylo
