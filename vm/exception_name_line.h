// The last way to show an exception: its class name and a line feed on the console.
// It is written from C, without the heap, a monitor or any Java code (an
// exhausted heap cannot inflate the console stream's monitor).
#pragma once

#include "layout/object_layout.h"

namespace vylo {

void writeExceptionNameLine(const ObjectHeader* exception);

}  // namespace vylo
