// The socket layer's operations over the platform's non-blocking sockets.
#include "native/net/socket_layer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>

#include "native/net/socket_waiters.h"
#include "platform/tcp_socket.h"

namespace tcp = vylo::platform::tcp;
using namespace vylo;
using namespace vylo::net;

namespace {

using Held = std::lock_guard<std::mutex>;

int32_t connectFailure(int32_t error) { return error == ECONNREFUSED ? kRefused : -1; }

// A socket that failed to connect goes, with its data connection reference.
void dropFailedSocket(int32_t handle) {
  // The lock is a plain mutex, so callers must have let go of it. Waiters are woken before the
  // close, while the handle still names this socket; afterwards the system may give its number to
  // a new one.
  Held held(socketLock());
  OPL_net_wakeSocket(handle, kAllEvents);
  tcp::close(handle);
  OPL_net_releaseDataConnection();
}

// The repeated call of a connect: the error the readiness message brought,
// else the socket's own state (a wake may come from elsewhere, such as an
// abort; a connect still under way parks again).
int32_t finishConnect(Waiter* waiter, int32_t* handleOut) {
  // The first call's locals are gone, so the handle comes from the waiter it parked with.
  int32_t handle = waiter->socket;
  int32_t error = waiter->error;
  if (error == 0) {
    // Checking and parking share the lock, so a wake made under it cannot fall between them. The
    // block ends before dropFailedSocket, which takes the lock again.
    Held held(socketLock());
    error = tcp::connectState(handle);
    if (error == EINPROGRESS) {
      OPL_net_parkThread(handle, kEventConnect);
      return kPending;
    }
  }
  if (error != 0) {
    dropFailedSocket(handle);
    return connectFailure(error);
  }
  *handleOut = handle;
  return 0;
}

}  // namespace

// Runs in two passes: the first opens the socket, starts the connect and parks with kPending; the
// repeated call goes straight to finishConnect, or it would open a second socket.
int32_t OPL_net_connect(int32_t address, int32_t port, int32_t /*unused*/, int32_t* handleOut) {
  AsyncCallRecord* record = currentRecord();
  if (isRepeatedCall(record)) return finishConnect(waiterOf(record), handleOut);
  tcp::Handle handle;
  if (OPL_net_startup() != 0 || tcp::open(&handle) != 0) return -1;
  *handleOut = handle;
  // Taken before the connect starts, so a failure from here on goes through dropFailedSocket,
  // which gives it back. The return above owes none.
  OPL_net_acquireDataConnection();
  int32_t error;
  {
    Held held(socketLock());
    error = tcp::connect(handle, static_cast<uint32_t>(address), static_cast<uint16_t>(port));
    if (error == EINPROGRESS) {
      // The socket and its reference stay in place for the repeated call.
      OPL_net_parkThread(handle, kEventConnect);
      return kPending;
    }
  }
  if (error == 0) return 0;
  dropFailedSocket(handle);
  return connectFailure(error);
}

int32_t OPL_net_listen(int32_t port, int32_t* handleOut) {
  tcp::Handle handle;
  if (OPL_net_startup() != 0) return -1;  // the push registry may listen before any connection
  if (tcp::listen(static_cast<uint16_t>(port), kListenBacklog, &handle) != 0) return -1;
  // Taken once the socket listens, so the failures above have nothing to give back; OPL_net_close
  // returns it.
  OPL_net_acquireDataConnection();
  *handleOut = handle;
  return 0;
}

// Keeps no state between calls: the repeated call simply tries the accept again. The address and
// handle are written on success alone.
int32_t OPL_net_accept(int32_t listening, int32_t* address, uint16_t* port, int32_t* handleOut) {
  Held held(socketLock());
  uint32_t peer = 0;
  tcp::Handle handle;
  int32_t error = tcp::accept(listening, &peer, port, &handle);
  if (error == EAGAIN || error == EWOULDBLOCK) {
    // Waiting for the close event as well lets OPL_net_close wake a thread parked on the listening
    // socket.
    OPL_net_parkThread(listening, kEventAccept | kEventClose);
    return kPending;
  }
  if (error != 0) return -1;
  *address = static_cast<int32_t>(peer);
  *handleOut = handle;
  // The accepted socket holds a reference of its own, apart from the listening one's.
  OPL_net_acquireDataConnection();
  return 0;
}

// Returns the count the socket took, which may be less than length; the caller sends the rest.
// When the socket takes nothing yet, the thread parks and the repeated call sends anew.
int32_t OPL_net_send(int32_t handle, const void* bytes, int32_t length) {
  Held held(socketLock());
  int32_t n = tcp::send(handle, bytes, length);
  if (n == -EAGAIN || n == -EWOULDBLOCK) {
    OPL_net_parkThread(handle, kEventWrite | kEventClose);
    return kPending;
  }
  return n < 0 ? -1 : n;
}

int32_t OPL_net_recv(int32_t handle, void* bytes, int32_t length) {
  Held held(socketLock());
  int32_t n = tcp::recv(handle, bytes, length);
  if (n == -EAGAIN || n == -EWOULDBLOCK) {
    OPL_net_parkThread(handle, kEventRead | kEventClose);
    return kPending;
  }
  // Errors become -1; a count of 0 is passed on as it is.
  return n < 0 ? -1 : n;
}

// A close never waits here (POSIX closes at once); only a live socket gives
// back its data connection reference, so closing twice cannot take another's.
int32_t OPL_net_close(int32_t handle) {
  Held held(socketLock());
  // Before the close, so that threads parked on this handle wake and find out by their repeated
  // call.
  OPL_net_wakeSocket(handle, kAllEvents);
  int32_t error = tcp::close(handle);
  if (error != EBADF) OPL_net_releaseDataConnection();
  return error == 0 ? 0 : -1;
}

// Unlike OPL_net_close it reports success whatever the close returned, but it keeps the same rule
// for the reference: after an abort, a close that finds EBADF gives none back.
int32_t OPL_net_abort(int32_t handle) {
  Held held(socketLock());
  OPL_net_wakeSocket(handle, kAllEvents);
  if (tcp::close(handle) != EBADF) OPL_net_releaseDataConnection();
  return 0;
}

int32_t OPL_net_shutdown(int32_t handle, int32_t how) {
  static const int kHow[] = {SHUT_RD, SHUT_WR, SHUT_RDWR};
  // The check also guards the table index: 1, 2 and 3 map to entries 0, 1 and 2.
  if (how < 1 || how > 3) return -1;
  Held held(socketLock());
  // The same number serves as the event mask, so 3 wakes the waiters of both 1 and 2.
  OPL_net_wakeSocket(handle, static_cast<uint32_t>(how));
  int32_t error = tcp::shutdown(handle, kHow[how - 1]);
  // A socket no longer connected has nothing left to shut down, which counts as success.
  return error == 0 || error == ENOTCONN ? 0 : -1;
}

int32_t OPL_net_setSocketOption(int32_t handle, int32_t option, int32_t value) {
  int32_t error;
  switch (option) {
    case kOptionDelay:
      // The option asks for delay, TCP_NODELAY for its absence, so the value is inverted: 0 sets
      // the flag to 1.
      error = tcp::setIntOption(handle, IPPROTO_TCP, TCP_NODELAY, value == 0 ? 1 : 0);
      break;
    case kOptionLinger:
      // Zero or less turns lingering off; above that, the low 16 bits are the time.
      error = tcp::setLinger(handle, value > 0, value & 0xFFFF);
      break;
    case kOptionKeepAlive:
      error = tcp::setIntOption(handle, SOL_SOCKET, SO_KEEPALIVE, value);
      break;
    case kOptionReceiveBuffer:
    case kOptionSendBuffer:
      return 0;  // the sizes stay the system's
    default:
      return -1;
  }
  return error == 0 ? 0 : -1;
}

int32_t OPL_net_getSocketOption(int32_t handle, int32_t option, int32_t* value) {
  int32_t v = 0;
  switch (option) {
    case kOptionDelay:
      // Inverted back, to match the setter.
      if (tcp::getIntOption(handle, IPPROTO_TCP, TCP_NODELAY, &v) != 0) return -1;
      *value = v == 0 ? 1 : 0;
      return 0;
    case kOptionLinger: {
      bool on = false;
      // Off reads as -1, which keeps it apart from lingering with a time of 0.
      if (tcp::getLinger(handle, &on, &v) != 0) return -1;
      *value = on ? v : -1;
      return 0;
    }
    case kOptionKeepAlive:
      if (tcp::getIntOption(handle, SOL_SOCKET, SO_KEEPALIVE, &v) != 0) return -1;
      *value = v != 0 ? 1 : 0;
      return 0;
    case kOptionReceiveBuffer:
    case kOptionSendBuffer:
      // Reports the system's own size, whatever the setter was given.
      if (tcp::getIntOption(handle, SOL_SOCKET, option == kOptionReceiveBuffer ? SO_RCVBUF : SO_SNDBUF, &v) != 0) {
        return -1;
      }
      *value = v;
      return 0;
    default:
      return -1;
  }
}

int32_t OPL_net_getPeerAddress(int32_t handle, int32_t* address, uint16_t* port) {
  uint32_t a = 0;
  // On failure the address is left unwritten.
  if (tcp::peerAddress(handle, &a, port) != 0) return -1;
  *address = static_cast<int32_t>(a);
  return 0;
}

// A socket bound to any address names the device by its first interface.
int32_t OPL_net_getLocalAddress(int32_t handle, int32_t* address, uint16_t* port) {
  uint32_t a = 0;
  if (tcp::localAddress(handle, &a, port) != 0) return -1;
  // With no interface address to offer, the result stays 0 and the call still succeeds.
  if (a == 0) {
    uint32_t own = tcp::firstInterfaceAddress();
    if (own != 0) a = own;
  }
  *address = static_cast<int32_t>(a);
  return 0;
}

int32_t OPL_net_available(int32_t handle, int32_t* count) { return tcp::available(handle, count) == 0 ? 0 : -1; }
