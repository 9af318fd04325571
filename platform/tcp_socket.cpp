/*
 * Offers non-blocking IPv4 stream sockets through handles that pair a descriptor with a generation
 * number, so that a closed handle does not match a newer socket that got the same descriptor. New
 * descriptors get their handle from adopt, and calls on a handle check it against the shared table
 * before they touch the socket. Results are 0 or an errno value, except that send and recv return
 * a byte count or a negated errno. Addresses and ports are in host byte order for the caller.
 * After connect, connectState is polled until it stops returning EINPROGRESS.
 */
#include "platform/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace vylo::platform::tcp {

namespace {

// The low 16 bits of a handle hold the descriptor, so this is both the largest one accepted and
// the mask that cuts it out.
constexpr int kMaxDescriptor = 0xFFFF;
constexpr uint16_t kLive = 0x8000;
constexpr uint16_t kGenerationMask = 0x7FFF;

// Per descriptor: the generation of its last handle, bit 15 while it is live.
std::mutex tableLock;
// Starts as zeros, without the live bit, so no handle matches a slot that adopt has not filled.
uint16_t generations[kMaxDescriptor + 1];

// A new handle for a descriptor just made; kNoHandle (and the descriptor
// closed) when it does not fit in 16 bits.
Handle adopt(int fd) {
  if (fd > kMaxDescriptor) {
    ::close(fd);
    return kNoHandle;
  }
  std::lock_guard<std::mutex> held(tableLock);
  // Runs from 1 to 0x7FFF and then back to 1, as 0x7FFF % 0x7FFF is 0. It is never 0 and leaves
  // the top bit of the handle clear, so a handle is always positive: generation 1 on descriptor 5
  // makes 0x10005.
  uint16_t generation = static_cast<uint16_t>((generations[fd] & kGenerationMask) % kGenerationMask + 1);
  generations[fd] = generation | kLive;
  return static_cast<Handle>(generation) << 16 | fd;
}

sockaddr_in socketAddress(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(address);
  return a;
}

int32_t nameOf(int fd, bool peer, uint32_t* address, uint16_t* port) {
  sockaddr_in a{};
  socklen_t size = sizeof a;
  int r = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&a), &size)
               : getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
  if (r != 0) return errno;
  // The address is read as IPv4, so another family is refused before the outputs are written.
  if (a.sin_family != AF_INET) return EAFNOSUPPORT;
  *address = ntohl(a.sin_addr.s_addr);
  *port = ntohs(a.sin_port);
  return 0;
}

}  // namespace

int descriptorOf(Handle handle) {
  if (handle <= 0) return -1;
  int fd = handle & kMaxDescriptor;
  // One comparison covers generation and live bit. Handle 0x10005 wants 0x8001 in slot 5; after
  // close the slot holds 0x0001, and after the next adopt 0x8002, so the old handle fails both
  // times.
  uint16_t wanted = static_cast<uint16_t>(static_cast<uint32_t>(handle) >> 16) | kLive;
  std::lock_guard<std::mutex> held(tableLock);
  return generations[fd] == wanted ? fd : -1;
}

int32_t open(Handle* out) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  *out = adopt(fd);
  // On EMFILE adopt has already closed the descriptor, so nothing is left to release.
  return *out == kNoHandle ? EMFILE : 0;
}

int32_t connect(Handle handle, uint32_t address, uint16_t port) {
  int fd = descriptorOf(handle);
  if (fd < 0) return EBADF;
  sockaddr_in a = socketAddress(address, port);
  // The socket does not block, so a connection that takes time returns EINPROGRESS here.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return 0;
  return errno;
}

int32_t connectState(Handle handle) {
  int fd = descriptorOf(handle);
  if (fd < 0) return EBADF;
  pollfd p{fd, POLLOUT, 0};
  // A timeout of 0 looks at the state without waiting.
  if (poll(&p, 1, 0) < 0) return errno;
  int error = 0;
  socklen_t size = sizeof error;
  // Reading SO_ERROR also clears it, so a failed connection gives its real error once; later calls
  // end at the POLLERR and POLLHUP check.
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
  if (error != 0) return error;
  if ((p.revents & (POLLERR | POLLHUP)) != 0) return ECONNABORTED;  // the error was taken by someone else
  return (p.revents & POLLOUT) != 0 ? 0 : EINPROGRESS;
}

int32_t listen(uint16_t port, int32_t backlog, Handle* out) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  int on = 1;
  // Lets the port be bound again while old connections on it are still in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a = socketAddress(INADDR_ANY, port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, backlog) != 0) {
    // Saved first, because closing the descriptor may change errno.
    int error = errno;
    ::close(fd);
    return error;
  }
  *out = adopt(fd);
  return *out == kNoHandle ? EMFILE : 0;
}

int32_t accept(Handle listening, uint32_t* address, uint16_t* port, Handle* out) {
  int fd = descriptorOf(listening);
  if (fd < 0) return EBADF;
  sockaddr_in a{};
  socklen_t size = sizeof a;
  // On Linux an accepted socket does not inherit the listening one's non-blocking flag, so both
  // flags are given again. With no connection waiting this fails with EAGAIN.
  int accepted = accept4(fd, reinterpret_cast<sockaddr*>(&a), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (accepted < 0) return errno;
  *address = ntohl(a.sin_addr.s_addr);
  *port = ntohs(a.sin_port);
  *out = adopt(accepted);
  return *out == kNoHandle ? EMFILE : 0;
}

int32_t send(Handle handle, const void* bytes, int32_t length) {
  int fd = descriptorOf(handle);
  if (fd < 0) return -EBADF;
  // May take fewer bytes than asked, so the caller has to go on from the returned count; a full
  // send buffer gives -EAGAIN.
  ssize_t n = ::send(fd, bytes, static_cast<size_t>(length), MSG_NOSIGNAL);  // a reset peer is an error, not SIGPIPE
  return n < 0 ? -errno : static_cast<int32_t>(n);
}

int32_t recv(Handle handle, void* bytes, int32_t length) {
  int fd = descriptorOf(handle);
  if (fd < 0) return -EBADF;
  // For a length above 0, a result of 0 means the peer has finished sending, while -EAGAIN means
  // nothing has arrived yet.
  ssize_t n = ::recv(fd, bytes, static_cast<size_t>(length), 0);
  return n < 0 ? -errno : static_cast<int32_t>(n);
}

int32_t shutdown(Handle handle, int how) {
  int fd = descriptorOf(handle);
  if (fd < 0) return EBADF;
  return ::shutdown(fd, how) == 0 ? 0 : errno;
}

int32_t close(Handle handle) {
  int fd;
  {
    // Repeats the check of descriptorOf because that takes the same non-recursive lock, and check
    // and retirement must be one step: of two threads closing one handle, the second gets EBADF.
    // The generation stays in the slot for adopt to count on from.
    std::lock_guard<std::mutex> held(tableLock);
    fd = handle > 0 ? handle & kMaxDescriptor : -1;
    uint16_t wanted = static_cast<uint16_t>(static_cast<uint32_t>(handle) >> 16) | kLive;
    if (fd < 0 || generations[fd] != wanted) return EBADF;
    generations[fd] &= kGenerationMask;  // retired before the number can come back
  }
  // The handle is retired even when this reports an error, so a second try returns EBADF.
  return ::close(fd) == 0 ? 0 : errno;
}

int32_t setIntOption(Handle handle, int level, int name, int32_t value) {
  int fd = descriptorOf(handle);
  if (fd < 0) return EBADF;
  int v = value;
  return setsockopt(fd, level, name, &v, sizeof v) == 0 ? 0 : errno;
}

int32_t getIntOption(Handle handle, int level, int name, int32_t* value) {
  int fd = descriptorOf(handle);
  if (fd < 0) return EBADF;
  int v = 0;
  socklen_t size = sizeof v;
  if (getsockopt(fd, level, name, &v, &size) != 0) return errno;
  *value = v;
  return 0;
}

int32_t setLinger(Handle handle, bool on, int32_t seconds) {
  int fd = descriptorOf(handle);
  if (fd < 0) return EBADF;
  // On with 0 seconds makes closing drop unsent data and reset the connection.
  linger l{on ? 1 : 0, seconds};
  return setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l) == 0 ? 0 : errno;
}

int32_t getLinger(Handle handle, bool* on, int32_t* seconds) {
  int fd = descriptorOf(handle);
  if (fd < 0) return EBADF;
  linger l{};
  socklen_t size = sizeof l;
  if (getsockopt(fd, SOL_SOCKET, SO_LINGER, &l, &size) != 0) return errno;
  *on = l.l_onoff != 0;
  *seconds = l.l_linger;
  return 0;
}

int32_t peerAddress(Handle handle, uint32_t* address, uint16_t* port) {
  int fd = descriptorOf(handle);
  return fd < 0 ? EBADF : nameOf(fd, true, address, port);
}

int32_t localAddress(Handle handle, uint32_t* address, uint16_t* port) {
  int fd = descriptorOf(handle);
  return fd < 0 ? EBADF : nameOf(fd, false, address, port);
}

int32_t available(Handle handle, int32_t* count) {
  int fd = descriptorOf(handle);
  if (fd < 0) return EBADF;
  int n = 0;
  if (ioctl(fd, FIONREAD, &n) != 0) return errno;
  *count = n;
  return 0;
}

uint32_t firstInterfaceAddress() {
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return 0;
  uint32_t found = 0;
  for (ifaddrs* i = all; i != nullptr && found == 0; i = i->ifa_next) {
    // An interface without an address is listed with a null ifa_addr.
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
    // Copied out before the list is freed; the loop ends at the first address found, and 0 stands
    // for none.
    found = ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
  }
  freeifaddrs(all);
  return found;
}

}  // namespace vylo::platform::tcp
