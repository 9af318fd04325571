// RunTimeCompiler: the compiler state that defines, prepares, verifies and
// translates classes while the system runs, one class per native call. Its
// class space keeps what it makes in the Java heap (HeapClassMemory) and
// writes code into the pages of a CodeSpace; everything in it
// that names a heap object names a pinned one, because other threads and
// collections run between the calls.
#pragma once

#include <memory>

#include "classes/class_space.h"
#include "compiler/arm/arm_emitter.h"
#include "compiler/codestore/code_space.h"
#include "compiler/translate/method_translator.h"
#include "vm/heap_class_memory.h"

namespace vylo {

class RunTimeCompiler {
 public:
  // Made on first use, over the VM's symbol tables.
  static RunTimeCompiler& get();

  ClassSpace& space() { return *space_; }
  MethodTranslator& translator() { return *translator_; }
  CodeSpace& store() { return *store_; }
  // Forgets the run: emitter, translator and store state. The run's pages go
  // back to the page cache unless the running suite's code took them over.
  void reset();

 private:
  RunTimeCompiler();

  HeapClassMemory memory_;
  std::unique_ptr<RuntimeNameTable> methodNames_, fieldNames_, descriptors_;
  std::unique_ptr<ClassSpace> space_;
  KernelSymbols symbols_;
  std::unique_ptr<CodeSpace> store_;
  std::unique_ptr<ArmEmitter> emitter_;
  std::unique_ptr<MethodTranslator> translator_;
};

}  // namespace vylo
