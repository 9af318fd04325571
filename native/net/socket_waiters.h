// The waiter list of the socket layer (see socket_layer.h) and its lock.
#pragma once

#include <cstdint>
#include <mutex>

#include "vm/async_call.h"

namespace vylo::net {

// One per parked thread, in the data area of its async call record.
struct Waiter {
  Waiter* next;
  int32_t error;  // errno delivered with the event, 0 when none
  int32_t socket;
  AsyncCallRecord* record;
  uint32_t mask;
};
static_assert(sizeof(Waiter) <= kWaitBufferSize, "a waiter fits the record's data area");

std::mutex& socketLock();
// The calling thread's record and its waiter (what the last parking left there).
AsyncCallRecord* currentRecord();
Waiter* waiterOf(AsyncCallRecord* record);
// Whether this call is a repeat after a wait (the first call sees it running).
bool isRepeatedCall(AsyncCallRecord* record);
// Whether a host lookup is waited for (host_lookup.cpp).
bool lookupsInFlight();

}  // namespace vylo::net
