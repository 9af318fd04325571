// Natives of com.vylo.io.CharConv: its converters allocate for the largest
// result an input can give and shorten the array in place afterwards.
#include <cstdint>

#include "vm/heap.h"

using namespace vylo;

extern "C" {

void vylo_native_CharConv_truncate(ArrayObject* array, int32_t length) { Heap::truncateArray(array, length); }

}  // extern "C"
