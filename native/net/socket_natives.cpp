// Natives of the socket connection and its streams over the socket layer.
// They answer codes, never throw: the Java side raises -256 .. -261 as
// exceptions after its asynchronous call loop, and a pending answer is
// overwritten by the repeated call. Range checks come before the open
// check; a connection whose native socket is gone answers "not open".
#include <cstdint>

#include "generated/rom_layout.h"
#include "native/net/socket_layer.h"
#include "layout/object_layout.h"

using namespace vylo;
namespace layout = vylo::romlayout::StreamConnectionBase;

namespace {

// The socket layer reports failure as -1, -2 or -100, so the natives below turn those into one of
// these codes or a plain -1 instead of passing them on as they come.
constexpr int32_t kIllegalArgument = -256;
constexpr int32_t kNullPointer = -257;
constexpr int32_t kIndexOutOfBounds = -258;
constexpr int32_t kIOException = -259;
constexpr int32_t kNotFound = -261;

template <typename T>
T& fieldOf(ObjectHeader* object, int offset) {
  // The offset counts bytes from the start of the object, and T must have the field's stored
  // width: one byte for the open flag, four for the handle.
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(object) + offset);
}

bool isOpen(ObjectHeader* c) { return fieldOf<int8_t>(c, layout::field_nativeOpen) != 0; }
int32_t handleOf(ObjectHeader* c) { return fieldOf<int32_t>(c, layout::field_handle); }

void setSocket(ObjectHeader* c, bool open, int32_t handle) {
  fieldOf<int8_t>(c, layout::field_nativeOpen) = open ? 1 : 0;
  fieldOf<int32_t>(c, layout::field_handle) = handle;
}

// 0 when array[offset, offset + length) is a range of it, else the code.
int32_t checkRange(const ArrayObject* array, int32_t offset, int32_t length) {
  if (array == nullptr) return kNullPointer;
  // Subtracting keeps the test free of overflow, where offset + length could wrap. For an array of
  // 10, offset 8 with length 3 fails (8 > 7), and length 12 fails even at offset 0 (0 > -2).
  // Offset 10 with length 0 passes as an empty range.
  if (offset < 0 || length < 0 || offset > array->length - length) return kIndexOutOfBounds;
  return 0;
}

// Relies on the option codes running from 0 to 4 without a gap.
bool validOption(int32_t option) { return option >= net::kOptionDelay && option <= net::kOptionSendBuffer; }

}  // namespace

extern "C" {

int32_t vylo_native_SocketConnectionImpl_nativeNetworkUp() { return Vylo_startNetwork() == 0 ? 1 : 0; }

int32_t vylo_native_SocketConnectionImpl_nativeLookupHost(StringObject* host) {
  if (host == nullptr) return -1;
  int32_t address = -1;
  int32_t r = OPL_net_getHostByName(stringChars(host), host->count, &address);
  return r == 0 ? address : -1;
}

int32_t vylo_native_SocketConnectionImpl_nativeConnect(ObjectHeader* self, int32_t address, int32_t port) {
  int32_t handle = -1;
  int32_t r = OPL_net_connect(address, port, 0, &handle);
  if (r == 0 || r == net::kPending) {
    setSocket(self, true, handle);  // a pending socket can be aborted by the collector's cleanup
    return 0;
  }
  // An earlier pass of this call may have stored a pending handle, so a failure resets both
  // fields.
  setSocket(self, false, -1);
  return r == net::kRefused ? kNotFound : kIOException;
}

int32_t vylo_native_SocketInputStream_nativeRead(ObjectHeader* c, ArrayObject* array, int32_t offset, int32_t length) {
  if (int32_t bad = checkRange(array, offset, length)) return bad;
  if (!isOpen(c)) return kIOException;
  int32_t n = OPL_net_recv(handleOf(c), arrayData<uint8_t>(array) + offset, length);
  // A layer count of 0 is the end of the stream, which Java reads as -1. kPending is negative too,
  // so it is tested before the sign.
  if (n == 0 || n == net::kPending) return -1;
  return n < 0 ? kIOException : n;
}

int32_t vylo_native_SocketOutputStream_nativeWrite(ObjectHeader* c, ArrayObject* array, int32_t offset, int32_t length) {
  if (int32_t bad = checkRange(array, offset, length)) return bad;
  if (!isOpen(c)) return kIOException;
  int32_t n = OPL_net_send(handleOf(c), arrayData<uint8_t>(array) + offset, length);
  // The layer's count is returned as it is; nothing here loops to send a remainder.
  return n < 0 ? kIOException : n;
}

// nativeWrite hands its bytes straight to the layer, so no buffer is left to empty.
int32_t vylo_native_SocketOutputStream_nativeFlush(ObjectHeader*) { return 0; }

int32_t vylo_native_SocketInputStream_nativeAvailable(ObjectHeader* c) {
  if (!isOpen(c)) return kIOException;
  int32_t count = 0;
  return OPL_net_available(handleOf(c), &count) == 0 ? count : kIOException;
}

int32_t vylo_native_SocketConnectionImpl_nativeShutdown(ObjectHeader* self, int32_t how) {
  if (!isOpen(self)) return kIOException;
  // The connection still counts as open afterwards, even with both directions shut, so nativeClose
  // is still needed to give up the handle.
  return OPL_net_shutdown(handleOf(self), how) == 0 ? 0 : kIOException;
}

int32_t vylo_native_SocketConnectionImpl_nativeClose(ObjectHeader* self) {
  if (!isOpen(self)) return kIOException;
  int32_t r = OPL_net_close(handleOf(self));
  // The flag and handle must outlast a parked close, because the repeated call passes the open
  // check and needs the same handle. Any other result, failure included, clears them, so a second
  // close answers kIOException.
  if (r == net::kPending) return 0;
  setSocket(self, false, -1);
  return r == 0 ? 0 : kIOException;
}

int32_t vylo_native_SocketConnectionImpl_nativeGetOption(ObjectHeader* self, int32_t option) {
  if (!validOption(option)) return kIllegalArgument;
  int32_t value = -1;
  if (!isOpen(self) || OPL_net_getSocketOption(handleOf(self), option, &value) != 0) return -1;
  return value;
}

int32_t vylo_native_SocketConnectionImpl_nativeSetOption(ObjectHeader* self, int32_t option, int32_t value) {
  if (!validOption(option)) return kIllegalArgument;
  if (!isOpen(self)) return kIOException;
  return OPL_net_setSocketOption(handleOf(self), option, value) == 0 ? 0 : kIOException;
}

int32_t vylo_native_SocketConnectionImpl_nativeLocalPort(ObjectHeader* self) {
  int32_t address = 0;
  uint16_t port = 0;
  // A port is 0 to 65535, so it cannot be mistaken for the negative code.
  return OPL_net_getLocalAddress(handleOf(self), &address, &port) == 0 ? port : kIOException;
}

int32_t vylo_native_SocketConnectionImpl_nativeLocalAddress(ObjectHeader* self) {
  int32_t address = 0;
  uint16_t port = 0;
  return OPL_net_getLocalAddress(handleOf(self), &address, &port) == 0 ? address : kIOException;
}

int32_t vylo_native_SocketConnectionImpl_nativeRemotePort(ObjectHeader* self) {
  if (!isOpen(self)) return kIOException;
  int32_t address = 0;
  uint16_t port = 0;
  return OPL_net_getPeerAddress(handleOf(self), &address, &port) == 0 ? port : kIOException;
}

int32_t vylo_native_SocketConnectionImpl_nativeRemoteAddress(ObjectHeader* self) {
  if (!isOpen(self)) return -1;
  int32_t address = 0;
  uint16_t port = 0;
  return OPL_net_getPeerAddress(handleOf(self), &address, &port) == 0 ? address : -1;
}

void vylo_native_SocketConnectionImpl_finalize(ObjectHeader* self) {
  if (!isOpen(self)) return;
  int32_t handle = handleOf(self);
  // Cleared before the abort, so another run returns at the open check. Abort is used because a
  // close may answer kPending, and nothing here handles a wait.
  fieldOf<int8_t>(self, layout::field_nativeOpen) = 0;
  OPL_net_abort(handle);
}

}  // extern "C"
