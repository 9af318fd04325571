// A kernel ready to run: known classes, a small heap, the native-call state
// and the preallocated errors. `catching` runs kernel C++ code the way a
// kernel entry does (a register-save record first) under the catch
// primitive, and answers the exception it threw, or null.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <type_traits>
#include <utility>

#include "classes/class_model.h"
#include "tests/unit/test_classes.h"
#include "vm/heap.h"
#include "vm/java_call.h"
#include "vm/known_classes.h"
#include "vm/native_call_state.h"
#include "vm/stack_limit.h"
#include "vm/throw.h"

// Test entry (test_frames.S): records the caller like a kernel entry shim,
// then calls fn(context) with sp aligned to 8.
extern "C" uint32_t vylo_test_invoke(uint32_t (*fn)(void*), void* context);

namespace vylo::testing {

// A heap of the test's own size in a region the test maps (the host's one
// region belongs to VM runs); the region of an earlier call is unmapped, so
// release the heap first.
inline bool startTestHeap(uint32_t heapBytes) {
  static void* region = nullptr;
  static uint32_t regionBytes = 0;
  if (region != nullptr) munmap(region, regionBytes);
  region = heapBytes == 0 ? nullptr : mmap(nullptr, heapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (region == MAP_FAILED) region = nullptr;
  regionBytes = heapBytes;
  return region != nullptr && Heap::initRuntime(static_cast<uint8_t*>(region), heapBytes);
}

// Starts the kernel over the known classes installed: the native-call state
// in callState, a heap and the preallocated errors.
inline void startKernel(uint32_t* callState, uint32_t heapBytes) {
  NativeCalls::activate(callState, ncs::kDefaultWords);
  StackLimit::setUnlimited();
  ASSERT_TRUE(startTestHeap(heapBytes));
  Throw::preallocateErrors();
}

inline void stopKernel() {
  Heap::releaseChunks();
  startTestHeap(0);
  NativeCalls::deactivate();
  KnownClasses::clear();
}

// Runs f as kernel code called from compiled code (a register-save record
// first, under the catch primitive), on whichever thread is current; the
// exception it threw, or null.
template <typename F>
ObjectHeader* thrownBy(F&& f) {
  using Body = std::remove_reference_t<F>;
  auto thunk = [](void* context) -> uint32_t {
    (*static_cast<Body*>(context))();
    return 0;
  };
  uint32_t (*fn)(void*) = thunk;
  return callJava(reinterpret_cast<CodeAddress>(&vylo_test_invoke), reinterpret_cast<uint32_t>(fn),
                  reinterpret_cast<uint32_t>(&f));
}

class KernelTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kHeapSize = 256 * 1024;

  void SetUp() override {
    classes.installKnownClasses();
    startKernel(callState, heapSize());
  }
  void TearDown() override { stopKernel(); }

  virtual uint32_t heapSize() const { return kHeapSize; }

  // Runs f as kernel code called from compiled code; the exception it threw.
  template <typename F>
  ObjectHeader* catching(F&& f) {
    return thrownBy(std::forward<F>(f));
  }

  ClassDescriptor* known(KnownClass k) { return KnownClasses::get(k); }
  bool is(const ObjectHeader* exception, KnownClass k) {
    return exception != nullptr && exception->vtable->klass == known(k);
  }

  ClassModel model;  // fresh: no class registered yet
  ClassModel::Current inModel{model};
  TestClasses classes;
  uint32_t callState[ncs::kDefaultWords] = {};
};

}  // namespace vylo::testing
