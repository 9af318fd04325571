#include "platform/net_watcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vylo::platform {

namespace {

using namespace net_event;

struct Registration {
  tcp::Handle handle;
  int fd;
  uint32_t bits;
};

struct PendingLookup {
  std::string name;
  LookupDone done;
  void* context;
};

constexpr int32_t kResolverRoom = 16;

std::mutex lock;  // the registrations and the pending lookups
std::vector<Registration> registrations;
std::vector<PendingLookup> lookups;
std::atomic<ReadinessHandler> handler{nullptr};
int wakeFd = -1;

void wakeWatcher() {
  uint64_t one = 1;
  ssize_t ignored = write(wakeFd, &one, sizeof one);
  (void)ignored;
}

short pollEvents(uint32_t bits) {
  short events = 0;
  if ((bits & (kRead | kAccept)) != 0) events |= POLLIN;
  if ((bits & (kWrite | kConnect)) != 0) events |= POLLOUT;
  return events;
}

uint32_t bitsOf(short revents) {
  if ((revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return kRead | kWrite | kAccept | kConnect | kClose;
  uint32_t bits = 0;
  if ((revents & POLLIN) != 0) bits |= kRead | kAccept;
  if ((revents & POLLOUT) != 0) bits |= kWrite | kConnect;
  return bits;
}

Registration* find(tcp::Handle handle) {
  for (Registration& r : registrations) {
    if (r.handle == handle) return &r;
  }
  return nullptr;
}

// A watch for a descriptor replaces one left by a socket that had it before.
Registration* findOrAdd(tcp::Handle handle) {
  if (Registration* r = find(handle)) return r;
  int fd = tcp::descriptorOf(handle);
  if (fd < 0) return nullptr;
  for (Registration& r : registrations) {
    if (r.fd == fd) {
      r = Registration{handle, fd, 0};
      return &r;
    }
  }
  registrations.push_back(Registration{handle, fd, 0});
  return &registrations.back();
}

// What a socket that polled ready reports; bits that fired leave its watch.
// Under the lock, so the socket cannot be closed meanwhile. 0: nothing (the
// socket was unwatched or its descriptor taken by another since the poll).
uint32_t fire(tcp::Handle polled, short revents) {
  Registration* r = find(polled);
  if (r == nullptr) return 0;
  uint32_t fired = bitsOf(revents) & r->bits;
  if (fired == 0) return 0;
  uint32_t error = 0;
  if ((fired & kConnect) != 0) {
    int e = 0;
    socklen_t size = sizeof e;
    if (getsockopt(r->fd, SOL_SOCKET, SO_ERROR, &e, &size) == 0) error = static_cast<uint32_t>(e) & 0xFFFF;
  }
  r->bits &= ~fired;
  if ((r->bits & ~kClose) == 0) {
    *r = registrations.back();
    registrations.pop_back();
  }
  return fired | error << 16;
}

void run() {
  std::vector<pollfd> fds;
  std::vector<tcp::Handle> polled;
  std::vector<PendingLookup> starting;
  for (;;) {
    fds.clear();
    polled.clear();
    fds.push_back(pollfd{wakeFd, POLLIN, 0});
    {
      std::lock_guard<std::mutex> held(lock);
      for (const Registration& r : registrations) {
        fds.push_back(pollfd{r.fd, pollEvents(r.bits), 0});
        polled.push_back(r.handle);
      }
      starting.swap(lookups);
    }
    for (const PendingLookup& l : starting) DnsResolver::lookup(l.name.c_str(), l.done, l.context);
    starting.clear();
    size_t resolverAt = fds.size();
    fds.resize(resolverAt + kResolverRoom);
    int32_t timeout = -1;
    int32_t resolverCount = DnsResolver::pollSet(&fds[resolverAt], kResolverRoom, &timeout);
    fds.resize(resolverAt + resolverCount);
    if (poll(fds.data(), fds.size(), timeout) < 0) continue;
    if (fds[0].revents != 0) {
      uint64_t count;
      ssize_t ignored = read(wakeFd, &count, sizeof count);
      (void)ignored;
    }
    for (size_t i = 1; i < resolverAt; i++) {
      if (fds[i].revents == 0) continue;
      uint32_t word;
      {
        std::lock_guard<std::mutex> held(lock);
        word = fire(polled[i - 1], fds[i].revents);
      }
      if (word != 0) handler.load()(polled[i - 1], word);
    }
    DnsResolver::process(&fds[resolverAt], resolverCount);
  }
}

}  // namespace

bool NetWatcher::start(ReadinessHandler readiness) {
  static std::mutex startLock;
  std::lock_guard<std::mutex> held(startLock);
  handler = readiness;
  if (wakeFd >= 0) return true;
  int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) return false;
  wakeFd = fd;
  std::thread(run).detach();
  return true;
}

bool NetWatcher::running() { return wakeFd >= 0; }

void NetWatcher::watch(tcp::Handle handle, uint32_t bits) {
  {
    std::lock_guard<std::mutex> held(lock);
    Registration* r = findOrAdd(handle);
    if (r == nullptr || (r->bits | bits) == r->bits) return;
    r->bits |= bits;
  }
  wakeWatcher();
}

void NetWatcher::setWatch(tcp::Handle handle, uint32_t bits) {
  {
    std::lock_guard<std::mutex> held(lock);
    Registration* r = bits == 0 ? find(handle) : findOrAdd(handle);
    if (r == nullptr) return;
    if (bits == 0) {
      *r = registrations.back();
      registrations.pop_back();
    } else {
      r->bits = bits;
    }
  }
  wakeWatcher();
}

void NetWatcher::lookup(const char* name, LookupDone done, void* context) {
  {
    std::lock_guard<std::mutex> held(lock);
    lookups.push_back(PendingLookup{name, done, context});
  }
  wakeWatcher();
}

}  // namespace vylo::platform
