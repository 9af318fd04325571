// Allocation entries of compiled code (reached through the shims).
#include "vm/backtrace.h"
#include "vm/heap.h"

// C linkage gives each entry an unmangled symbol; the body only forwards, so what happens on a
// full heap is decided in Heap.
extern "C" vylo::ObjectHeader* vylo_kernel_new_object(vylo::ClassDescriptor* cls) {
  return vylo::Heap::newObject(cls);
}
extern "C" vylo::ObjectHeader* vylo_kernel_record_backtrace(vylo::ObjectHeader* throwable) {
  return vylo::Backtrace::recordAtCurrentRecord(throwable);
}
extern "C" vylo::ArrayObject* vylo_kernel_new_array(int32_t length, vylo::ClassDescriptor* arrayClass) {
  return vylo::Heap::newArray(length, arrayClass);
}
// shape is itself a heap array, so its address is passed on and not used again after the
// allocation.
extern "C" vylo::ArrayObject* vylo_kernel_new_multi_array(int32_t length, vylo::ArrayObject* shape,
                                                          vylo::ClassDescriptor* arrayClass) {
  return vylo::Heap::newMultiArray(length, shape, arrayClass);
}
