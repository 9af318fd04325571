// RunTimeCompiler: the compiler state that defines, prepares, verifies and
// translates classes while the system runs, one class per native call. Its
// class space keeps what it makes in the Java heap (HeapClassMemory) and
// writes code through the plain store into the code arena; everything in it
// that names a heap object names a pinned one, because other threads and
// collections run between the calls.
#pragma once

#include <memory>

#include "classes/class_space.h"
#include "compiler/arm/arm_emitter.h"
#include "compiler/codestore/plain_code_store.h"
#include "compiler/translate/method_translator.h"
#include "vm/heap_class_memory.h"

namespace vylo {

class RunTimeCompiler {
 public:
  // Made on first use, over the VM's symbol tables.
  static RunTimeCompiler& get();

  ClassSpace& space() { return *space_; }
  MethodTranslator& translator() { return *translator_; }
  // Forgets the run: emitter, translator and store state, and gives the
  // run's code blocks back to the code arena.
  void reset();

 private:
  RunTimeCompiler();

  HeapClassMemory memory_;
  std::unique_ptr<RuntimeNameTable> methodNames_, fieldNames_, descriptors_;
  std::unique_ptr<ClassSpace> space_;
  KernelSymbols symbols_;
  std::unique_ptr<PlainCodeStore> store_;
  std::unique_ptr<ArmEmitter> emitter_;
  std::unique_ptr<MethodTranslator> translator_;
  size_t arenaMark_ = 0;  // the arena's use before the first run
};

}  // namespace vylo
