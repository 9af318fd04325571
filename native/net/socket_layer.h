// The socket layer under the socket natives and the push registry.
//
// Nothing here blocks. An operation that would block parks the calling
// thread: a waiter record (in the data area of the thread's async call
// record) goes on one list under the socket lock, the network watcher is
// told to watch the socket, and the operation answers kPending; the thread
// sleeps until a readiness message (0x4C9, through the main window) or a
// forced wake completes it, then repeats the call.
//
// Invariants:
//  - The socket lock is held from an operation's would-block answer until
//    its waiter is listed, and while a readiness message walks the list, so
//    no readiness is lost between the two.
//  - Handles carry a generation (platform/tcp_socket.h): a message for a
//    closed socket matches no waiter of a socket that reuses its descriptor.
//  - A waiter leaves the list when it is completed, and at the latest when
//    its call ends (its end callback), so the list never names a record of a
//    call that is over.
//  - Every open socket holds one reference on the data connection.
//
// Results: 0 or a count on success, -1 failure, -2 connection refused,
// kPending (-100) parked. Threads: the VM thread, except
// OPL_net_onSocketEvent (the UI thread, or the watcher when no main window
// runs).
#pragma once

#include <cstdint>

namespace vylo::net {

constexpr int32_t kPending = -100;
constexpr int32_t kRefused = -2;

// Event bits of a waiter's mask and of the readiness word.
constexpr uint32_t kEventRead = 0x01;
constexpr uint32_t kEventWrite = 0x02;
constexpr uint32_t kEventAccept = 0x08;
constexpr uint32_t kEventConnect = 0x10;
constexpr uint32_t kEventClose = 0x20;
constexpr uint32_t kAllEvents = kEventRead | kEventWrite | kEventAccept | kEventConnect | kEventClose;

constexpr int32_t kListenBacklog = 3;
constexpr int32_t kHostNameBuffer = 256;

// Socket option codes of the served API.
constexpr int32_t kOptionDelay = 0;
constexpr int32_t kOptionLinger = 1;
constexpr int32_t kOptionKeepAlive = 2;
constexpr int32_t kOptionReceiveBuffer = 3;
constexpr int32_t kOptionSendBuffer = 4;

// The union of the masks of the threads parked on the socket (0: none).
uint32_t waitingMask(int32_t socket);

// The data connection's stand-in: always connected once established.
constexpr int32_t kStatusConnected = 0x10;
int32_t dataConnectionReferences();
int32_t dataConnectionStatus();

}  // namespace vylo::net

extern "C" {
int32_t OPL_net_startup();
int32_t Vylo_startNetwork();

// Parks until the lookup is done; address in host order.
int32_t OPL_net_getHostByName(const uint16_t* chars, int32_t length, int32_t* address);
int32_t OPL_net_connect(int32_t address, int32_t port, int32_t unused, int32_t* handle);
int32_t OPL_net_listen(int32_t port, int32_t* handle);
int32_t OPL_net_accept(int32_t listening, int32_t* address, uint16_t* port, int32_t* handle);
int32_t OPL_net_send(int32_t handle, const void* bytes, int32_t length);
int32_t OPL_net_recv(int32_t handle, void* bytes, int32_t length);
int32_t OPL_net_close(int32_t handle);
int32_t OPL_net_abort(int32_t handle);
// how: 1 input, 2 output, 3 both.
int32_t OPL_net_shutdown(int32_t handle, int32_t how);
int32_t OPL_net_setSocketOption(int32_t handle, int32_t option, int32_t value);
int32_t OPL_net_getSocketOption(int32_t handle, int32_t option, int32_t* value);
int32_t OPL_net_getPeerAddress(int32_t handle, int32_t* address, uint16_t* port);
int32_t OPL_net_getLocalAddress(int32_t handle, int32_t* address, uint16_t* port);
int32_t OPL_net_available(int32_t handle, int32_t* count);

// Message 0x4C9: wParam the socket, lParam event | error << 16.
void OPL_net_onSocketEvent(int32_t socket, int32_t eventWord);
// Socket lock held by the caller.
void OPL_net_parkThread(int32_t socket, uint32_t mask);
void OPL_net_wakeSocket(int32_t socket, uint32_t bits);
// 1 while some thread waits for a lookup, a connect, a read or a write:
// work under way that ends by itself, unlike a wait for a caller to come.
int32_t OPL_net_callsInFlight();

void OPL_net_acquireDataConnection();
void OPL_net_releaseDataConnection();
// 1 when the connection manager gave the proxy settings, 0 without a data
// connection. OPL_net_refreshProxySettings holds one for the reading.
int32_t OPL_net_readProxySettings();
void OPL_net_refreshProxySettings();
}
