// Non-blocking TCP sockets over POSIX, named by handles that outlive reuse.
//
// A handle is the descriptor in its low 16 bits and the descriptor's
// generation (1..0x7FFF) above them, so it is always positive. POSIX hands a
// closed descriptor's number to the next socket at once; the generation
// moves on at every close, so a handle of a closed socket (kept by a late
// readiness notice, or by a caller) never names its successor: every call
// here answers EBADF for it.
//
// Results: 0 or a count on success, else the errno value negated (calls
// that give a count) or as it stands (calls that give 0).
#pragma once

#include <cstdint>

namespace vylo::platform::tcp {

using Handle = int32_t;
constexpr Handle kNoHandle = -1;

// The descriptor of a live handle, else -1.
int descriptorOf(Handle handle);

int32_t open(Handle* out);
// 0 connected, EINPROGRESS pending, else the failure.
int32_t connect(Handle handle, uint32_t address, uint16_t port);
// After a pending connect: 0 connected, EINPROGRESS still pending, else the
// failure (from SO_ERROR, or EBADF for a closed handle).
int32_t connectState(Handle handle);
// Any address and the port (0: one the system picks), SO_REUSEADDR.
int32_t listen(uint16_t port, int32_t backlog, Handle* out);
// EAGAIN while nobody waits; the new socket is non-blocking too.
int32_t accept(Handle listening, uint32_t* address, uint16_t* port, Handle* out);
// Counts, or -errno (-EAGAIN would block); recv's 0 is the end of the stream.
int32_t send(Handle handle, const void* bytes, int32_t length);
int32_t recv(Handle handle, void* bytes, int32_t length);
// how: SHUT_RD, SHUT_WR or SHUT_RDWR.
int32_t shutdown(Handle handle, int how);
// Retires the handle, then closes the descriptor.
int32_t close(Handle handle);

int32_t setIntOption(Handle handle, int level, int name, int32_t value);
int32_t getIntOption(Handle handle, int level, int name, int32_t* value);
// SO_LINGER: on and seconds.
int32_t setLinger(Handle handle, bool on, int32_t seconds);
int32_t getLinger(Handle handle, bool* on, int32_t* seconds);

// Addresses and ports in host order.
int32_t peerAddress(Handle handle, uint32_t* address, uint16_t* port);
int32_t localAddress(Handle handle, uint32_t* address, uint16_t* port);
int32_t available(Handle handle, int32_t* count);

// The first IPv4 address of an interface that is up and not loopback, or 0.
uint32_t firstInterfaceAddress();

}  // namespace vylo::platform::tcp
