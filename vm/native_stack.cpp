#include "vm/native_stack.h"

#include <sys/mman.h>

#include "vm/kni.h"
#include "vm/stack_limit.h"
#include "vm/throw.h"

namespace vylo {

uint32_t NativeStack::base_ = 0;
uint32_t NativeStack::low_ = 0;
uint32_t NativeStack::top_ = 0;
uint32_t NativeStack::depth_ = 0;
uint32_t NativeStack::savedLimit_ = 0;

namespace {
constexpr uint32_t kGuard = 4096;
}

bool NativeStack::create(uint32_t bytes) {
  void* region = mmap(nullptr, bytes + kGuard, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (region == MAP_FAILED) return false;
  mprotect(region, kGuard, PROT_NONE);
  base_ = reinterpret_cast<uint32_t>(region);
  low_ = base_ + kGuard;
  top_ = low_ + bytes;
  depth_ = 0;
  return true;
}

void NativeStack::destroy() {
  if (top_ != 0) munmap(reinterpret_cast<void*>(base_), top_ - base_);
  base_ = low_ = top_ = depth_ = 0;
}

uint64_t NativeStack::call(BridgedNative native, uint32_t a0, uint32_t a1, uint32_t a2) {
  if (top_ == 0 || depth_ > 0) {
    depth_ += top_ != 0 ? 1 : 0;
    uint64_t result = native(a0, a1, a2);
    if (depth_ > 0) depth_--;
    return result;
  }
  depth_ = 1;
  savedLimit_ = vylo_stack_limit;
  vylo_stack_limit = low_ + StackLimit::kReserve;
  uint64_t result = vylo_run_on_stack(a0, a1, a2, native, top_);
  vylo_stack_limit = savedLimit_;
  depth_ = 0;
  return result;
}

void NativeStack::abandonFor(uint32_t sp) {
  if (depth_ == 0 || contains(sp)) return;
  depth_ = 0;
  vylo_stack_limit = savedLimit_;
}

}  // namespace vylo

// The native-method bridge (entry vylo_native_bridge: arguments in r0-r2,
// the native routine in r3): the native runs on the native stack and may
// leave an exception pending instead of throwing; it is thrown here, at the
// compiled call site.
extern "C" uint64_t vylo_kernel_native_bridge(uint32_t a0, uint32_t a1, uint32_t a2, vylo::BridgedNative native) {
  using namespace vylo;
  KNI::takePendingException();
  uint64_t result = NativeStack::call(native, a0, a1, a2);
  if (ObjectHeader* pending = KNI::takePendingException()) Throw::throwWithTrace(pending);
  return result;
}
