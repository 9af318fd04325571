// Listener entries: several callers waiting for one platform operation,
// keyed by a name (UTF-16) and an id, on a list whose head word the calling
// native owns. The first caller creates the entry and starts the operation;
// later callers join it and are completed when the operation reports a value.
// VM thread only.
#pragma once

#include <cstdint>

#include "vm/async_call.h"

namespace vylo {

struct ListenerEntry {
  uint16_t* name;  // owned copy; null when empty
  int32_t nameLength;
  int32_t id;
  int32_t value;
  AsyncCallRecord* owner;
  AsyncCallRecord** waiters;  // owned
  uint32_t* waiterTags;       // owned: each waiter's wait tag when it joined
  int32_t capacity;
  int32_t count;
  ListenerEntry* next;
};

namespace listener_result {
constexpr int32_t kJoined = 0;
constexpr int32_t kCreated = 1;  // the caller starts the operation
constexpr int32_t kNoMemory = 3;
}  // namespace listener_result

}  // namespace vylo

extern "C" {
// With the current asynchronous record (see Vylo_currentAsyncRecord).
int32_t Vylo_addListenerWait(vylo::ListenerEntry** head, const uint16_t* name, int32_t length, int32_t id);
// In the first entry with that name, whatever its id.
void Vylo_setListenerValue(vylo::ListenerEntry** head, const uint16_t* name, int32_t length, int32_t value);
// Completes the joined waiters of the first entry with that value and id
// (not its owner; a waiter whose wait has ended since it joined is left
// alone), then frees the entry.
void Vylo_wakeListeners(vylo::ListenerEntry** head, int32_t value, int32_t id);
}
