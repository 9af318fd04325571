// The socket machine of a socket registration, run from a native timer on
// the VM thread: start the network, open the listening socket, then accept.
// An accepted peer that the filter admits waits as the entry's input and
// wakes the watcher; any other is aborted. While an application holds the
// entry (handedOver) the machine accepts nothing: the application does.
#include <new>

#include "native/ams/push_filter.h"
#include "native/ams/push_list.h"
#include "native/net/socket_layer.h"
#include "vm/native_timers.h"

namespace vylo::ams {

struct SocketMachine {
  TimerRecord timer{};
};

namespace {

// Ends what the socket layer left parked on the timer's record.
void endParkedCall(SocketMachine* m) {
  AsyncCallRecord* record = &m->timer.record;
  uint32_t end = record->words[async_word::kEnd];
  record->words[async_word::kEnd] = 0;
  if (end != 0) reinterpret_cast<AsyncCallback>(end)(record);
}

void closeAccepted(PushEntry* e) {
  if (e->acceptedSocket < 0) return;
  OPL_net_abort(e->acceptedSocket);
  e->acceptedSocket = -1;
}

void closeListening(PushEntry* e) {
  if (e->listenSocket < 0) return;
  OPL_net_close(e->listenSocket);
  e->listenSocket = -1;
}

// One accept: 0 keeps the timer, 1 takes it off the list.
int32_t acceptStep(PushEntry* e) {
  if (e->handedOver) return 1;  // the application accepts; pushMarkPending re-arms
  int32_t address = 0;
  uint16_t port = 0;
  int32_t accepted = -1;
  int32_t r = OPL_net_accept(e->listenSocket, &address, &port, &accepted);
  if (r == net::kPending) return 0;
  if (r != 0) {
    closeListening(e);
    e->state = push_state::kNotWatched;
    return 1;
  }
  if (!filterMatches(e->fields.filter, dottedAddress(static_cast<uint32_t>(address)))) {
    OPL_net_abort(accepted);
    return 0;  // back to the accept
  }
  e->acceptedSocket = accepted;
  e->state = push_state::kInputWaiting;
  wakeEntryWaiter(e);
  wakeWatcher();
  return 1;
}

int32_t runMachine(TimerRecord*, int32_t id) {
  PushEntry* e = pushEntryOf(id);
  if (e == nullptr || e->kind != kKindSocket || e->netState == nullptr) return 1;
  switch (e->state) {
    case push_state::kStartingNetwork: {
      int32_t r = Vylo_startNetwork();
      if (r == net::kPending) return 0;
      if (r != 0) {
        e->state = push_state::kNotWatched;
        return 1;
      }
      e->state = push_state::kOpening;
      [[fallthrough]];
    }
    case push_state::kOpening: {
      int32_t handle = -1;
      if (OPL_net_listen(static_cast<int32_t>(e->portOrTime), &handle) != 0) {
        e->state = push_state::kNotWatched;
        return 1;
      }
      e->listenSocket = handle;
      e->state = push_state::kListening;
      return acceptStep(e);
    }
    case push_state::kListening:
      return acceptStep(e);
    default:
      return 1;
  }
}

}  // namespace

bool startSocketMachine(PushEntry* e) {
  if (e->netState == nullptr) e->netState = new (std::nothrow) SocketMachine;
  if (e->netState == nullptr) return false;
  e->state = push_state::kStartingNetwork;
  Vylo_addTimer(&e->netState->timer, runMachine, e->id);
  return true;
}

void stopSocketMachine(PushEntry* e) {
  closeAccepted(e);
  closeListening(e);
  if (SocketMachine* m = e->netState) {
    Vylo_removeTimer(&m->timer);
    endParkedCall(m);
    delete m;
    e->netState = nullptr;
  }
}

void rearmSocketMachine(PushEntry* e) {
  closeAccepted(e);
  if (e->listenSocket < 0 || e->netState == nullptr) {
    stopSocketMachine(e);
    e->state = push_state::kNotWatched;
    startSocketMachine(e);
    return;
  }
  e->state = push_state::kListening;
  endParkedCall(e->netState);
  Vylo_addTimer(&e->netState->timer, runMachine, e->id);
}

int32_t pushTakeSocketEntry(int32_t port) {
  for (PushEntry* e = pushListHead(); e != nullptr; e = e->next) {
    if (e->kind != kKindSocket || e->portOrTime != port) continue;
    if (e->fields.storage != runningSuite() || e->handedOver) return kPushIOException;
    pushStepEntry(e, kStepStart);  // clears what an earlier holder left
    if (e->launch == push_launch::kInputLeft) e->launch = push_launch::kHanded;
    e->handedOver = true;
    return e->id;
  }
  return 0;
}

int32_t pushTakeAccepted(PushEntry* e) {
  if (e == nullptr || !e->handedOver || e->acceptedSocket < 0) return -1;
  int32_t accepted = e->acceptedSocket;
  e->acceptedSocket = -1;
  e->state = push_state::kListening;
  return accepted;
}

}  // namespace vylo::ams
