// Class files shaped to make a loader's costs grow faster than their size:
// huge member lists, deep superclass chains, big stack maps and handler
// tables. Each maker takes its size, so a test can run them small and a
// benchmark at full size (tools/hostile_class_shapes.sh).
#pragma once

#include <string>
#include <vector>

#include "tests/unit/class_file_builder.h"

namespace vylo::testing::hostile {

using Bytes = ClassFileBuilder::Bytes;

// Instance fields "f<k>" of the eight primitive types in turn: every
// (name, type) pair differs, names repeat once per eight fields.
inline Bytes manyFields(const std::string& name, int count) {
  static const char* const kTypes[] = {"Z", "C", "F", "D", "B", "S", "I", "J"};
  ClassFileBuilder b;
  for (int i = 0; i < count; i++) b.field(0x1, "f" + std::to_string(i / 8), kTypes[i % 8]);
  return b.build(name, "java/lang/Object");
}

// Static native methods "m<k>" of ten descriptors in turn.
inline Bytes manyMethods(const std::string& name, int count) {
  static const char* const kDescriptors[] = {"()V", "(I)V", "(J)V", "(F)V", "(D)V",
                                             "(Z)V", "(B)V", "(C)V", "(S)V", "(II)V"};
  ClassFileBuilder b;
  for (int i = 0; i < count; i++) b.method(0x109, "m" + std::to_string(i / 10), kDescriptors[i % 10], {});
  return b.build(name, "java/lang/Object");
}

// prefix0 extends java.lang.Object, prefix<i> extends prefix<i-1>; each has
// a public constructor calling its superclass's. Element i is the file of
// prefix<i> (slashed name).
inline std::vector<Bytes> superclassChain(const std::string& prefix, int depth) {
  std::vector<Bytes> files;
  for (int i = 0; i < depth; i++) {
    ClassFileBuilder b;
    std::string super = i == 0 ? "java/lang/Object" : prefix + std::to_string(i - 1);
    int init = b.methodRef(super, b.nameAndType("<init>", "()V"));
    Bytes code = {0x2a, 0xb7, static_cast<uint8_t>(init >> 8), static_cast<uint8_t>(init), 0xb1};
    b.method(0x1, "<init>", "()V", {b.code(1, 1, code)});
    files.push_back(b.build(prefix + std::to_string(i), super));
  }
  return files;
}

// static void m() of `frames` returns, with a StackMap frame at every offset
// but the first: 14 locals, ints and floats by the offset's low 11 bits, so
// 2,048 different lists recur; 20 bytes a frame.
inline Bytes bigStackMap(const std::string& name, int frames) {
  constexpr int kLocals = 14;
  ClassFileBuilder b;
  Bytes map;
  ClassFileBuilder::u2(map, frames - 1);
  for (int pc = 1; pc < frames; pc++) {
    ClassFileBuilder::u2(map, pc);
    ClassFileBuilder::u2(map, kLocals);
    for (int k = 0; k < kLocals; k++) ClassFileBuilder::u1(map, k < 11 && ((pc >> k) & 1) ? 2 : 1);  // float or int
    ClassFileBuilder::u2(map, 0);
  }
  Bytes code(frames, 0xb1);  // return
  b.method(0x9, "m", "()V", {b.code(0, kLocals, code, {}, {b.attribute("StackMap", map)})});
  return b.build(name, "java/lang/Object");
}

// `methods` methods static void m<k>(int) of `codeBytes` bytes each:
// iload_0, pop pairs, then return.
inline Bytes bigClass(const std::string& name, int methods, int codeBytes) {
  ClassFileBuilder b;
  Bytes code;
  for (int i = 0; i + 2 < codeBytes; i += 2) code.insert(code.end(), {0x1a, 0x57});
  code.push_back(0xb1);
  for (int m = 0; m < methods; m++) b.method(0x9, "m" + std::to_string(m), "(I)V", {b.code(1, 1, code)});
  return b.build(name, "java/lang/Object");
}

// static void m() of `codeBytes` nops and a return, `handlers` handlers
// splitting the nops between them, all caught by one athrow behind the return.
inline Bytes manyHandlers(const std::string& name, int codeBytes, int handlers) {
  ClassFileBuilder b;
  int throwable = b.classRef("java/lang/Throwable");
  int nops = codeBytes - 2;
  Bytes code(nops, 0x00);
  code.push_back(0xb1);  // return
  code.push_back(0xbf);  // athrow: the handler
  Bytes table;
  int span = nops / handlers;
  for (int h = 0; h < handlers; h++) {
    Bytes row = ClassFileBuilder::handler(h * span, (h + 1) * span, nops + 1, throwable);
    table.insert(table.end(), row.begin(), row.end());
  }
  Bytes map = b.stackMap({{nops + 1, {}, {ClassFileBuilder::object(throwable)}}});
  b.method(0x9, "m", "()V", {b.code(1, 0, code, table, {map}, handlers)});
  return b.build(name, "java/lang/Object");
}

// A class whose own name is about `nameBytes` long ("<prefix>/a/a/...") with
// `methods` static native methods of ten descriptors: everything that names
// the class while it works on each method.
inline Bytes longNamedClass(const std::string& prefix, int nameBytes, int methods, std::string* name) {
  static const char* const kDescriptors[] = {"()V", "(I)V", "(J)V", "(F)V", "(D)V",
                                             "(Z)V", "(B)V", "(C)V", "(S)V", "(II)V"};
  *name = prefix;
  while (static_cast<int>(name->size()) + 2 < nameBytes) *name += "/a";
  ClassFileBuilder b;
  for (int i = 0; i < methods; i++) b.method(0x109, "m" + std::to_string(i / 10), kDescriptors[i % 10], {});
  return b.build(*name, "java/lang/Object");
}

// One long text behind `uses` Class entries and as many String constants,
// and `methods` static native methods "m<k>" sharing one descriptor of
// `parameters` Objects: the texts are long, their uses many.
inline Bytes sharedLongTexts(const std::string& name, int uses, int nameBytes, int methods, int parameters) {
  ClassFileBuilder b;
  std::string longName;
  while (static_cast<int>(longName.size()) + 2 < nameBytes) longName += longName.empty() ? "a" : "/a";
  int text = b.utf8(longName);  // hashed once: the builder's own lookup would dwarf the load
  for (int i = 0; i < uses; i++) b.entry(7, {text});
  for (int i = 0; i < uses; i++) b.entry(8, {text});
  std::string descriptor = "(";
  for (int i = 0; i < parameters; i++) descriptor += "Ljava/lang/Object;";
  descriptor += ")V";
  for (int i = 0; i < methods; i++) b.method(0x109, "m" + std::to_string(i), descriptor, {});
  return b.build(name, "java/lang/Object");
}

// A class naming one long-named interface `times` times over: refused.
inline Bytes repeatedInterface(const std::string& name, int nameBytes, int times) {
  std::string iface = "h";
  while (static_cast<int>(iface.size()) + 2 < nameBytes) iface += "/a";
  ClassFileBuilder b;
  int text = b.utf8(iface);
  std::vector<int> entries;
  for (int i = 0; i < times; i++) entries.push_back(b.entry(7, {text}));
  return b.buildWithInterfaceEntries(name, "java/lang/Object", {}, entries);
}

}  // namespace vylo::testing::hostile
