// Call caches: the ROM image's virtual calls learn their receivers.
//
// Each virtual call site of the image calls a cache of its own
// (vm/kernel_entries.h) with the receiver's vtable in ip. At first the cache
// goes to the miss entry, which calls through the vtable and watches the
// receivers. A site whose first calls all saw one class of the image gets
// code for that class in the room after its method (vm/call_cache_code.h),
// and from then on the site calls that code (its BL is rewritten, the cache
// too); a site that saw two classes, or a class loaded from a suite, or whose
// code finds no room, calls through the vtable from then on. Under the emulator a jump to another page, direct or not,
// and every return cost a lookup worth dozens of instructions: a small
// method copied next to its call site costs none.
#pragma once

#include <cstdint>

#include "layout/object_layout.h"

namespace vylo::callcache {

// Calls a site makes through the miss entry before its cache is bound.
constexpr int kCallsBeforeBinding = 4;

}  // namespace vylo::callcache

// The miss entry's question: where the call from the site returning to
// returnAddress, on a receiver with that vtable, goes on (lr staying the
// return address). Rewrites the site's cache once it has learnt enough.
extern "C" uint32_t vylo_call_cache_learn(uint32_t returnAddress, const vylo::VTable* vtable);
