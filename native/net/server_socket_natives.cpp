// Natives of the server socket connection ("socket://:" + port). A port
// that a push registration of the running suite watches is handed over:
// the connection uses the registration's listening socket, its first accept
// returns the connection the registration accepted before the application
// ran, and its close gives the socket back to the push list.
// Codes as the socket natives': -259 IOException, kPending parked.
#include <cstdint>

#include "host/host_neighbours.h"
#include "native/ams/push_list.h"
#include "native/net/socket_layer.h"
#include "vm/async_call.h"

using namespace vylo;

namespace {

constexpr int32_t kIOException = -259;
constexpr uint32_t kListenPollMs = 50;  // while the push list still opens its socket

ams::PushEntry* handedEntry(int32_t id) {
  ams::PushEntry* e = ams::pushEntryOf(id);
  return e != nullptr && e->kind == ams::kKindSocket && e->handedOver ? e : nullptr;
}

}  // namespace

extern "C" {

// The push registration's id for this port (0: none), or -259.
int32_t vylo_native_ServerSocketConnectionImpl_nativeTakePushEntry(int32_t port) {
  int32_t id = ams::pushTakeSocketEntry(port);
  return id < 0 ? kIOException : id;
}

int32_t vylo_native_ServerSocketConnectionImpl_nativeListen(int32_t port) {
  int32_t handle = -1;
  return OPL_net_listen(port, &handle) == 0 ? handle : kIOException;
}

// The accepted socket, kPending while parked, or -259.
int32_t vylo_native_ServerSocketConnectionImpl_nativeAccept(int32_t handle, int32_t pushEntry) {
  if (pushEntry != 0) {
    ams::PushEntry* e = handedEntry(pushEntry);
    if (e == nullptr) return kIOException;
    int32_t waiting = ams::pushTakeAccepted(e);
    if (waiting >= 0) return waiting;
    handle = e->listenSocket;
    if (handle < 0) {  // the push list is still opening it
      AsyncCallRecord* record = Vylo_currentAsyncRecord();
      record->words[async_word::kTimeout] = kListenPollMs;
      record->words[async_word::kState] = async_state::kWaiting;
      return net::kPending;
    }
  }
  int32_t address = 0;
  uint16_t port = 0;
  int32_t accepted = -1;
  int32_t r = OPL_net_accept(handle, &address, &port, &accepted);
  if (r == net::kPending) return r;
  return r == 0 ? accepted : kIOException;
}

// A handed-over socket goes back to the push list, any other is closed.
int32_t vylo_native_ServerSocketConnectionImpl_nativeClose(int32_t handle, int32_t pushEntry) {
  if (pushEntry != 0) {
    if (ams::PushEntry* e = ams::pushEntryOf(pushEntry)) pushMarkPending(e);
    return 0;
  }
  return OPL_net_close(handle) == 0 ? 0 : kIOException;
}

// The local port (which) or address of the listening socket; -259 when unknown.
int32_t vylo_native_ServerSocketConnectionImpl_nativeLocal(int32_t handle, int32_t pushEntry, int32_t which) {
  if (pushEntry != 0) {
    ams::PushEntry* e = ams::pushEntryOf(pushEntry);
    handle = e != nullptr ? e->listenSocket : -1;
  }
  int32_t address = 0;
  uint16_t port = 0;
  if (handle < 0 || OPL_net_getLocalAddress(handle, &address, &port) != 0) return kIOException;
  return which != 0 ? port : address;
}

}  // extern "C"
