// Parking, readiness and forced wakes of the socket layer.
#include "native/net/socket_waiters.h"

#include "native/net/socket_layer.h"
#include "platform/net_watcher.h"

namespace vylo::net {

namespace {

Waiter* waiters = nullptr;  // newest first; under the socket lock

void unlink(Waiter* waiter) {
  for (Waiter** link = &waiters; *link != nullptr; link = &(*link)->next) {
    if (*link == waiter) {
      *link = waiter->next;
      waiter->next = nullptr;
      return;
    }
  }
}

// The union of the masks still waiting on the socket.
uint32_t maskOf(int32_t socket) {
  uint32_t mask = 0;
  for (Waiter* w = waiters; w != nullptr; w = w->next) {
    if (w->socket == socket) mask |= w->mask;
  }
  return mask;
}

// Completes the socket's waiters whose mask shares a bit with bits.
void complete(int32_t socket, uint32_t bits, int32_t error) {
  Waiter** link = &waiters;
  while (*link != nullptr) {
    Waiter* w = *link;
    if (w->socket != socket || (w->mask & bits) == 0) {
      link = &w->next;
      continue;
    }
    *link = w->next;
    w->next = nullptr;
    w->error = error;
    Vylo_completeWait(w->record);
  }
}

// The end of a call that parked: it leaves the list if nothing completed it
// (its thread threw, or the run ended while it waited).
void endWait(AsyncCallRecord* record) {
  std::lock_guard<std::mutex> held(socketLock());
  unlink(waiterOf(record));
}

}  // namespace

std::mutex& socketLock() {
  static std::mutex lock;
  return lock;
}

AsyncCallRecord* currentRecord() { return Vylo_currentAsyncRecord(); }

Waiter* waiterOf(AsyncCallRecord* record) { return static_cast<Waiter*>(Vylo_waitBuffer(record)); }

uint32_t waitingMask(int32_t socket) {
  std::lock_guard<std::mutex> held(socketLock());
  return maskOf(socket);
}

bool isRepeatedCall(AsyncCallRecord* record) {
  uint32_t state = record->words[async_word::kState];
  return state == async_state::kSignalled || state == async_state::kTimedOut;
}

}  // namespace vylo::net

using namespace vylo;
using namespace vylo::net;

void OPL_net_parkThread(int32_t socket, uint32_t mask) {
  AsyncCallRecord* record = currentRecord();
  Waiter* w = waiterOf(record);
  unlink(w);  // a record waits once at a time
  *w = Waiter{waiters, 0, socket, record, mask};
  waiters = w;
  record->words[async_word::kTimeout] = 0;
  record->words[async_word::kEnd] = reinterpret_cast<uint32_t>(&endWait);
  record->words[async_word::kState] = async_state::kWaiting;
  platform::NetWatcher::watch(socket, mask);
}

void OPL_net_onSocketEvent(int32_t socket, int32_t eventWord) {
  std::lock_guard<std::mutex> held(socketLock());
  complete(socket, static_cast<uint32_t>(eventWord) & 0xFFFF, static_cast<int32_t>(static_cast<uint32_t>(eventWord) >> 16));
}

int32_t OPL_net_callsInFlight() {
  {
    std::lock_guard<std::mutex> held(socketLock());
    for (Waiter* w = waiters; w != nullptr; w = w->next) {
      if ((w->mask & (kEventRead | kEventWrite | kEventConnect)) != 0) return 1;
    }
  }
  return lookupsInFlight() ? 1 : 0;
}

void OPL_net_wakeSocket(int32_t socket, uint32_t bits) {
  complete(socket, bits, 0);
  platform::NetWatcher::setWatch(socket, maskOf(socket));
}
