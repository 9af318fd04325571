// Host lookups through c-ares, driven by the network watcher's poll loop
// (the binary is static: glibc's resolver needs shared NSS modules). Only
// the watcher's thread calls these.
#pragma once

#include <poll.h>

#include <cstdint>

namespace vylo::platform {

using LookupDone = void (*)(void* context, int32_t address);

class DnsResolver {
 public:
  // Starts the lookup; done runs later from process (or at once when the
  // resolver cannot start), with the first IPv4 address or -1.
  static void lookup(const char* name, LookupDone done, void* context);
  // Appends the resolver's sockets to fds (at most room); its time-out in
  // milliseconds, or -1 when no lookup is under way.
  static int32_t pollSet(pollfd* fds, int32_t room, int32_t* timeoutMillis);
  // After the poll: reads and writes what is ready and runs out time-outs.
  static void process(const pollfd* fds, int32_t count);
};

}  // namespace vylo::platform
