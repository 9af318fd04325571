/*
 * Runs IPv4 host lookups on one c-ares channel, made at the first lookup. A lookup queues a query;
 * the caller then gets the sockets and time-out to poll with from pollSet and hands the polled
 * entries to process, where c-ares calls onHost and that passes the address on to the caller's
 * callback. The channel and the failure flag are plain globals without a lock.
 */
#include "platform/dns_resolver.h"

#include <ares.h>
#include <arpa/inet.h>
#include <netdb.h>

#include <cstdlib>
#include <cstring>

namespace vylo::platform {

namespace {

ares_channel channel = nullptr;
bool failed = false;

struct Query {
  LookupDone done;
  void* context;
};

void onHost(void* arg, int status, int /*timeouts*/, hostent* host) {
  auto* query = static_cast<Query*>(arg);
  int32_t address = -1;
  if (status == ARES_SUCCESS && host != nullptr && host->h_addrtype == AF_INET && host->h_length == 4 &&
      host->h_addr_list != nullptr && host->h_addr_list[0] != nullptr) {
    uint32_t a;
    std::memcpy(&a, host->h_addr_list[0], sizeof a);
    address = static_cast<int32_t>(ntohl(a));
  }
  query->done(query->context, address);
  delete query;
}

bool ready() {
  if (channel != nullptr) return true;
  if (failed) return false;
  // Set ahead of the attempt so that each early return leaves it set: after one failed start,
  // later lookups answer -1 without trying again.
  failed = true;  // until it worked
  if (ares_library_init(ARES_LIB_INIT_ALL) != ARES_SUCCESS) return false;
  ares_options options{};
  int mask = 0;
  if (const char* timeout = std::getenv("VYLO_DNS_TIMEOUT_MS")) {
    options.timeout = std::atoi(timeout);
    options.tries = 1;
    mask |= ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES;
  }
  ares_channel made = nullptr;
  if (ares_init_options(&made, &options, mask) != ARES_SUCCESS) return false;
  const char* servers = std::getenv("VYLO_DNS_SERVERS");
  if (servers != nullptr && ares_set_servers_ports_csv(made, servers) != ARES_SUCCESS) {
    ares_destroy(made);
    return false;
  }
  channel = made;
  failed = false;
  return true;
}

}  // namespace

void DnsResolver::lookup(const char* name, LookupDone done, void* context) {
  if (!ready()) {
    done(context, -1);
    return;
  }
  // c-ares may call onHost before this returns, as for a numeric address, so done can run inside
  // lookup.
  ares_gethostbyname(channel, name, AF_INET, &onHost, new Query{done, context});
}

int32_t DnsResolver::pollSet(pollfd* fds, int32_t room, int32_t* timeoutMillis) {
  *timeoutMillis = -1;
  if (channel == nullptr) return 0;
  ares_socket_t sockets[ARES_GETSOCK_MAXNUM];
  int bits = ares_getsock(channel, sockets, ARES_GETSOCK_MAXNUM);
  int32_t count = 0;
  for (int i = 0; i < ARES_GETSOCK_MAXNUM && count < room; i++) {
    short events = 0;
    if (ARES_GETSOCK_READABLE(bits, i)) events |= POLLIN;
    if (ARES_GETSOCK_WRITABLE(bits, i)) events |= POLLOUT;
    if (events == 0) continue;
    fds[count++] = pollfd{sockets[i], events, 0};
  }
  timeval wait{};
  // Rounded up to a whole millisecond: 1500 microseconds give 2, so the poll does not wake just
  // short of the time-out and spin.
  if (ares_timeout(channel, nullptr, &wait) != nullptr) {
    *timeoutMillis = static_cast<int32_t>(wait.tv_sec * 1000 + (wait.tv_usec + 999) / 1000);
  }
  return count;
}

void DnsResolver::process(const pollfd* fds, int32_t count) {
  if (channel == nullptr) return;
  for (int32_t i = 0; i < count; i++) {
    if (fds[i].revents == 0) continue;
    // Errors and hang-ups count as readable so that c-ares reads the socket and notices the
    // failure.
    bool readable = (fds[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0;
    bool writable = (fds[i].revents & POLLOUT) != 0;
    ares_process_fd(channel, readable ? fds[i].fd : ARES_SOCKET_BAD, writable ? fds[i].fd : ARES_SOCKET_BAD);
  }
  ares_process_fd(channel, ARES_SOCKET_BAD, ARES_SOCKET_BAD);  // time-outs
}

}  // namespace vylo::platform
