// Methods shaped against the translator's analyses: long chains of branches,
// one label entered from thousands of places, control that runs backwards
// through the code, many loops, many handlers, a deep operand stack. Each
// maker builds a class h/<name> with one verified method
// `static int m(int)` of the given size; a test translates a small and a
// large one of a kind and compares their costs.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/classfile/bytecodes.h"
#include "tests/unit/class_file_builder.h"

namespace vylo::testing::hostile {

using Bytes = ClassFileBuilder::Bytes;
using Frame = ClassFileBuilder::MapFrame;

inline void u2At(Bytes& code, int at, int v) {
  code[at] = static_cast<uint8_t>(v >> 8);
  code[at + 1] = static_cast<uint8_t>(v);
}
inline void s4At(Bytes& code, int at, int32_t v) {
  u2At(code, at, static_cast<int>(static_cast<uint32_t>(v) >> 16));
  u2At(code, at + 2, v & 0xffff);
}
inline int pcOf(const Bytes& code) { return static_cast<int>(code.size()); }

// The frame [int x locals] at each pc.
inline std::vector<Frame> intFrames(const std::vector<int>& pcs, int locals) {
  std::vector<Frame> frames;
  for (int pc : pcs) frames.push_back({pc, std::vector<ClassFileBuilder::MapType>(locals, {1})});
  return frames;
}

inline Bytes withMethod(const std::string& name, int maxStack, int maxLocals, const Bytes& code,
                        const std::vector<int>& labels, int frameLocals, const Bytes& handlers = {},
                        int handlerCount = 0, std::vector<Frame> extra = {}) {
  ClassFileBuilder b;
  std::vector<Frame> frames = intFrames(labels, frameLocals);
  frames.insert(frames.end(), extra.begin(), extra.end());
  std::sort(frames.begin(), frames.end(), [](const Frame& x, const Frame& y) { return x.offset < y.offset; });
  std::vector<Bytes> attributes;
  if (!frames.empty()) attributes.push_back(b.stackMap(frames));
  b.method(0x9, "m", "(I)I", {b.code(maxStack, maxLocals, code, handlers, attributes, handlerCount)});
  return b.build("h/" + name, "java/lang/Object");
}

// s = 0; then `if (a == i) s++;` for i below n; return s. 10 bytes a branch.
inline Bytes branchChain(const std::string& name, int n) {
  using namespace bc;
  Bytes code = {iconst_0, istore_1};
  std::vector<int> labels;
  for (int i = 0; i < n; i++) {
    code.insert(code.end(), {iload_0, sipush, 0, 0, if_icmpne, 0, 6, iinc, 1, 1});
    u2At(code, pcOf(code) - 8, i);
    labels.push_back(pcOf(code));
  }
  code.insert(code.end(), {iload_1, ireturn});
  return withMethod(name, 2, 2, code, labels, 2);
}

// `if (a == i) s = i; else if ...` for i below n, each case a goto_w to the
// one return: a label entered from n places. 16 bytes a case.
inline Bytes elseChain(const std::string& name, int n) {
  using namespace bc;
  Bytes code = {iconst_0, istore_1};
  std::vector<int> labels, gotos;
  for (int i = 0; i < n; i++) {
    code.insert(code.end(), {iload_0, sipush, 0, 0, if_icmpne, 0, 12, sipush, 0, 0, istore_1, goto_w, 0, 0, 0, 0});
    u2At(code, pcOf(code) - 14, i);
    u2At(code, pcOf(code) - 8, i);
    gotos.push_back(pcOf(code) - 5);
    labels.push_back(pcOf(code));
  }
  int end = pcOf(code);
  for (int at : gotos) s4At(code, at + 1, end - at);
  code.insert(code.end(), {iload_1, ireturn});
  return withMethod(name, 2, 2, code, labels, 2);
}

// A state machine: `for (;;) switch (s) { case i: s = i + 1; continue; default: return s; }`
// with n cases, every case a goto_w back to the switch. 13 bytes a case.
inline Bytes switchLoop(const std::string& name, int n) {
  using namespace bc;
  Bytes code = {iload_0, istore_1};
  int head = pcOf(code);
  code.push_back(iload_1);
  int at = pcOf(code);
  code.push_back(tableswitch);
  while (pcOf(code) % 4 != 0) code.push_back(0);
  int table = pcOf(code);
  code.resize(code.size() + 12 + 4 * n);
  s4At(code, table + 4, 0);
  s4At(code, table + 8, n - 1);
  std::vector<int> labels{head};
  for (int i = 0; i < n; i++) {
    labels.push_back(pcOf(code));
    s4At(code, table + 12 + 4 * i, pcOf(code) - at);
    code.insert(code.end(), {sipush, 0, 0, istore_1, goto_w, 0, 0, 0, 0});
    u2At(code, pcOf(code) - 8, i + 1);
    s4At(code, pcOf(code) - 4, head - (pcOf(code) - 5));
  }
  labels.push_back(pcOf(code));
  s4At(code, table, pcOf(code) - at);
  code.insert(code.end(), {iload_1, ireturn});
  return withMethod(name, 2, 2, code, labels, 2);
}

// Blocks laid out against their order of execution: the entry jumps to
// block n-1, block k counts and jumps back to block k-1, block 0 returns.
// What a forward pass learns moves one block per pass. 8 bytes a block.
inline Bytes reversedChain(const std::string& name, int n) {
  using namespace bc;
  Bytes code = {iconst_0, istore_1, goto_w, 0, 0, 0, 0};
  std::vector<int> labels;
  for (int k = 0; k < n; k++) {
    labels.push_back(pcOf(code));
    if (k == 0) {
      code.insert(code.end(), {iinc, 1, 1, iload_1, ireturn});
    } else {
      code.insert(code.end(), {iinc, 1, 1, goto_w, 0, 0, 0, 0});
      s4At(code, pcOf(code) - 4, labels[k - 1] - (pcOf(code) - 5));
    }
  }
  s4At(code, 3, labels[n - 1] - 2);
  return withMethod(name, 2, 2, code, labels, 2);
}

// n loops one after another, each `for (k = 0; k < 10; k++) s += k;` as
// ecj writes it (a goto to the guard at the bottom). 18 bytes a loop.
inline Bytes countedLoops(const std::string& name, int n) {
  using namespace bc;
  Bytes code = {iconst_0, istore_1};
  std::vector<int> labels;
  for (int i = 0; i < n; i++) {
    code.insert(code.end(), {iconst_0, istore_2, goto_, 0, 10});
    int body = pcOf(code);
    code.insert(code.end(), {iload_1, iload_2, iadd, istore_1, iinc, 2, 1});
    int guard = pcOf(code);
    code.insert(code.end(), {iload_2, bipush, 10, if_icmplt, 0, 0});
    u2At(code, pcOf(code) - 2, body - (pcOf(code) - 3));
    labels.push_back(body);
    labels.push_back(guard);
  }
  code.insert(code.end(), {iload_1, ireturn});
  return withMethod(name, 2, 3, code, labels, 3);
}

// `codeBytes` of int work (iinc) split by `handlers` handlers, all caught by
// one handler behind the return that returns 0.
inline Bytes handlerRanges(const std::string& name, int codeBytes, int handlers) {
  using namespace bc;
  ClassFileBuilder b;
  int throwable = b.classRef("java/lang/Throwable");
  Bytes code;
  int span = (codeBytes / handlers) / 3 * 3;
  for (int i = 0; i < span * handlers / 3; i++) code.insert(code.end(), {iinc, 0, 1});
  int end = pcOf(code);
  code.insert(code.end(), {iload_0, ireturn});
  int handler = pcOf(code);
  code.insert(code.end(), {pop, iconst_0, ireturn});
  Bytes table;
  for (int h = 0; h < handlers; h++) {
    Bytes row = ClassFileBuilder::handler(h * span, std::min((h + 1) * span, end), handler, throwable);
    table.insert(table.end(), row.begin(), row.end());
  }
  std::vector<Frame> frames = {{handler, {{1}}, {ClassFileBuilder::object(throwable)}}};
  b.method(0x9, "m", "(I)I", {b.code(1, 1, code, table, {b.stackMap(frames)}, handlers)});
  return b.build("h/" + name, "java/lang/Object");
}

// n pushes of the argument, then n - 1 additions: a stack n words deep.
inline Bytes deepStack(const std::string& name, int n) {
  using namespace bc;
  Bytes code(n, iload_0);
  code.insert(code.end(), n - 1, iadd);
  code.push_back(ireturn);
  return withMethod(name, n, 1, code, {}, 0);
}

// n int locals, each stored and then read in a sum: a frame of n locals.
inline Bytes manyLocals(const std::string& name, int n) {
  using namespace bc;
  Bytes code;
  for (int i = 1; i < n; i++) {
    code.insert(code.end(), {iload_0, wide, istore, 0, 0});
    u2At(code, pcOf(code) - 2, i);
  }
  code.push_back(iload_0);
  for (int i = 1; i < n; i++) {
    code.insert(code.end(), {wide, iload, 0, 0, iadd});
    u2At(code, pcOf(code) - 3, i);
  }
  code.push_back(ireturn);
  return withMethod(name, 2, n, code, {}, 0);
}

}  // namespace vylo::testing::hostile
