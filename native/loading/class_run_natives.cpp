// Natives of com.vylo.vm.ClassPasses that span a run: the table of loaded
// classes, the reset between runs, and the method data a class can give up
// and take back (the swap file keeps it while memory is short).
#include <cstring>

#include "classes/class_info.h"
#include "classes/class_model.h"
#include "classes/class_registry.h"
#include "classes/constant_pool.h"
#include "classes/method_lookup.h"
#include "classes/symbol_table.h"
#include "compiler/codestore/code_arena.h"
#include "native/loading/run_time_compiler.h"
#include "vm/heap.h"
#include "vm/known_classes.h"
#include "vm/retired_class_storage.h"
#include "vm/string_intern.h"
#include "vm/throw.h"

using namespace vylo;

namespace {

ClassInfo* infoOf(ClassDescriptor* cls) {
  if (cls == nullptr) Throw::raise(KnownClass::NullPointerException);
  return ClassInfo::of(cls);
}

MethodInfo* methodOf(ClassDescriptor* cls, int32_t i) {
  ClassInfo* info = infoOf(cls);
  if (info == nullptr || i < 0 || static_cast<size_t>(i) >= info->methods.size()) {
    Throw::raise(KnownClass::IndexOutOfBoundsException);
  }
  return &info->methods[static_cast<size_t>(i)];
}

ArrayObject* newArrayOrThrow(int32_t length, KnownClass k) {
  ArrayObject* a = Heap::newArrayOrNull(length, k);
  if (a == nullptr) Throw::athrow(Heap::outOfMemoryError());
  return a;
}

}  // namespace

extern "C" {

int32_t vylo_native_ClassPasses_loadedSlots() { return ClassRegistry::loadedSlots(); }

// The loaded class in registration order, null for a slot without one.
ClassDescriptor* vylo_native_ClassPasses_loadedClass(int32_t i) {
  if (i < 0 || i >= ClassRegistry::loadedSlots()) return nullptr;
  return ClassRegistry::byId(-i - 1);
}

// Forgets every loaded class with what the compiler kept for it, the
// run-time symbols and interned Strings, and gives their code back.
void vylo_native_ClassPasses_reset() {
  // Objects of the forgotten classes may live on, and their vtables with them.
  ClassRegistry::forEachLoadedStorage(
      [](ClassDescriptor* cls, ObjectHeader* storage) { RetiredClassStorage::keep(cls, storage); });
  ClassRegistry::resetLoaded();
  ClassModel& model = ClassModel::current();
  model.classInfos.clear();
  model.linker.failures.clear();
  model.linker.arraysOf.clear();
  SymbolTables& symbols = SymbolTables::current();
  symbols.methodNames.reset();
  symbols.fieldNames.reset();
  symbols.descriptors.reset();
  MethodLookup::resetCodePieces();
  RunTimeCompiler::get().reset();
  if (!StringIntern::initInternTable()) Throw::athrow(Heap::outOfMemoryError());
}

int32_t vylo_native_ClassPasses_codeArenaUsed() { return static_cast<int32_t>(CodeArena::used()); }

int32_t vylo_native_ClassPasses_methodCount(ClassDescriptor* cls) {
  ClassInfo* info = infoOf(cls);
  return info == nullptr ? 0 : static_cast<int32_t>(info->methods.size());
}

// The constant pool's tags and value words (null without a pool).
ArrayObject* vylo_native_ClassPasses_poolTags(ClassDescriptor* cls) {
  ClassInfo* info = infoOf(cls);
  if (info == nullptr || info->pool == nullptr) return nullptr;
  int32_t n = info->pool->count();
  ArrayObject* tags = newArrayOrThrow(n, KnownClass::ByteArray);
  for (int32_t i = 0; i < n; i++) arrayData<int8_t>(tags)[i] = static_cast<int8_t>(info->pool->tagAt(i));
  return tags;
}

ArrayObject* vylo_native_ClassPasses_poolValues(ClassDescriptor* cls) {
  ClassInfo* info = infoOf(cls);
  if (info == nullptr || info->pool == nullptr) return nullptr;
  int32_t n = info->pool->count();
  ArrayObject* values = newArrayOrThrow(n, KnownClass::IntArray);
  for (int32_t i = 0; i < n; i++) arrayData<uint32_t>(values)[i] = info->pool->valueAt(i);
  return values;
}

// What a method keeps until it is compiled: kind 0 its bytecode (byte[]),
// 1 its handler table (int[]), 2 its stack map as 16-bit words (char[]);
// null when it has none.
ArrayObject* vylo_native_ClassPasses_methodData(ClassDescriptor* cls, int32_t i, int32_t kind) {
  MethodInfo* m = methodOf(cls, i);
  if (kind == 0) {
    if (m->bytecode.empty()) return nullptr;
    ArrayObject* a = newArrayOrThrow(static_cast<int32_t>(m->bytecode.size()), KnownClass::ByteArray);
    m = methodOf(cls, i);
    std::memcpy(arrayData<uint8_t>(a), m->bytecode.data(), m->bytecode.size());
    return a;
  }
  if (kind == 1) {
    if (m->handlers.empty()) return nullptr;
    ArrayObject* a = newArrayOrThrow(static_cast<int32_t>(m->handlers.size()), KnownClass::IntArray);
    m = methodOf(cls, i);
    std::memcpy(arrayData<int32_t>(a), m->handlers.data(), 4 * m->handlers.size());
    return a;
  }
  if (m->stackMap.empty()) return nullptr;
  ArrayObject* a = newArrayOrThrow(static_cast<int32_t>(2 * m->stackMap.size()), KnownClass::CharArray);
  m = methodOf(cls, i);
  for (size_t w = 0; w < m->stackMap.size(); w++) {
    arrayData<uint16_t>(a)[2 * w] = static_cast<uint16_t>(m->stackMap[w]);
    arrayData<uint16_t>(a)[2 * w + 1] = static_cast<uint16_t>(m->stackMap[w] >> 16);
  }
  return a;
}

// Puts a method's data back (null: none), as methodData gave it.
void vylo_native_ClassPasses_setMethodData(ClassDescriptor* cls, int32_t i, ArrayObject* code, ArrayObject* handlers,
                                           ArrayObject* stackMap) {
  MethodInfo* m = methodOf(cls, i);
  m->bytecode.clear();
  m->handlers.clear();
  m->stackMap.clear();
  if (code != nullptr) m->bytecode.assign(arrayData<uint8_t>(code), arrayData<uint8_t>(code) + code->length);
  if (handlers != nullptr) {
    m->handlers.assign(arrayData<int32_t>(handlers), arrayData<int32_t>(handlers) + handlers->length);
  }
  for (int32_t w = 0; stackMap != nullptr && w + 1 < stackMap->length; w += 2) {
    const uint16_t* words = arrayData<uint16_t>(stackMap);
    m->stackMap.push_back(static_cast<uint32_t>(words[w]) | static_cast<uint32_t>(words[w + 1]) << 16);
  }
}

// Drops every method's bytecode, handler table and stack map.
void vylo_native_ClassPasses_releaseMethodData(ClassDescriptor* cls) {
  ClassInfo* info = infoOf(cls);
  if (info == nullptr) return;
  for (MethodInfo& m : info->methods) {
    std::vector<uint8_t>().swap(m.bytecode);
    std::vector<int32_t>().swap(m.handlers);
    std::vector<uint32_t>().swap(m.stackMap);
  }
}

// After compilation the class needs its constant pool no more.
void vylo_native_ClassPasses_dropConstantPool(ClassDescriptor* cls) {
  ClassInfo* info = infoOf(cls);
  if (info != nullptr) info->pool.reset();
}

}  // extern "C"
