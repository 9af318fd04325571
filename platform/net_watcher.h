// The network watcher: one thread that polls the sockets someone waits on
// and runs the host lookups.
//
// A socket is watched for the event bits it was given until one of them
// fires; the bits that fired are dropped from its watch and reported to the
// readiness handler as (handle, bits | error << 16), the error being the
// socket's SO_ERROR when a connect was watched, else 0. Poll is level-
// triggered, so a socket watched again while still ready reports again: a
// waiter registered after its operation would have blocked cannot miss the
// event. An eventfd wakes the thread when the watched set changes.
//
// Lookups go to c-ares on the same thread. Its servers and time-out come
// from /etc/resolv.conf, or from the environment when set:
//   VYLO_DNS_SERVERS      "host[:port],..." (for tests: a responder on loopback)
//   VYLO_DNS_TIMEOUT_MS   the time-out of a lookup (one try)
// read when the first lookup starts the resolver.
#pragma once

#include <cstdint>

#include "platform/dns_resolver.h"
#include "platform/tcp_socket.h"

namespace vylo::platform {

namespace net_event {
constexpr uint32_t kRead = 0x01;
constexpr uint32_t kWrite = 0x02;
constexpr uint32_t kAccept = 0x08;
constexpr uint32_t kConnect = 0x10;
constexpr uint32_t kClose = 0x20;
}  // namespace net_event

// Called on the watcher's thread.
using ReadinessHandler = void (*)(tcp::Handle handle, uint32_t eventWord);

class NetWatcher {
 public:
  // Starts the thread unless it runs; false when it cannot.
  static bool start(ReadinessHandler handler);
  static bool running();
  // Adds bits to the socket's watch.
  static void watch(tcp::Handle handle, uint32_t bits);
  // Sets the socket's watch to exactly these bits (0: not watched).
  static void setWatch(tcp::Handle handle, uint32_t bits);
  // Starts a lookup of an IPv4 address; done runs on the watcher's thread
  // with the first address in host order, or -1 (not found, time-out).
  static void lookup(const char* name, LookupDone done, void* context);
};

}  // namespace vylo::platform
