// The messaging natives' core: sending text and binary messages, the
// listeners of the SMS ports and the messages waiting for them, and the
// receiver thread's wait. The Java-facing natives unpack their arguments and
// call these; all of them run on the VM thread.
//
// Messages travel through the loopback message store (platform/sms_store.h):
// sends write one record per segment into "sms/out/", incoming segments are
// taken from "sms/in/" only when a listener's port claims them.
//
// Invariants:
//  - Listeners form one list, newest first. A listener holds at most one
//    record read from the store. Of the records held, the one claimed first
//    is handed out first, and the store is read oldest first.
//  - A message's file stays in "in/" until an application's receive has
//    returned it (OPL_wma_acknowledge) or a rule drops it
//    (OPL_wma_dropMessage): a process that ends before either finds it
//    again at its next start. While a record of it lives here, in the push
//    registry's queue or in Java, the file is claimed and read no second
//    time; a run's end gives back the claims of what Java held.
//  - A record handed out by OPL_wma_receive stays owned here until
//    OPL_wma_messageDelivered: a Java allocation that throws in between
//    loses nothing, the same record comes back on the next call.
#pragma once

#include <cstdint>
#include <string>

#include "vm/async_call.h"

namespace vylo::wma {

// The data codings of the store and of the send natives' `encoding`.
constexpr int32_t kCodingGsm = 0;
constexpr int32_t kCoding8Bit = 1;
constexpr int32_t kCodingUcs2 = 2;

constexpr uint32_t kPushOwned = 0x10000;  // listener flag: the push registry watches the port
constexpr int32_t kAddressCapacity = 256;  // sender bytes with the terminator
constexpr int32_t kHeaderCapacity = 140;   // the user data header area
constexpr int32_t kReceiveParkMs = 5000;   // a waiting receive looks again after this

// Which provider read the message: what Java's `encoding` reports.
constexpr uint8_t kProviderRaw = 1;   // 8-bit data, body as sent
constexpr uint8_t kProviderText = 2;  // GSM or UCS-2 text, body in UTF-16LE

struct SmsMessageRecord {
  SmsMessageRecord* next;          // next record of the same listener
  char address[kAddressCapacity];  // the sender, zero-terminated UTF-8
  int32_t addressLength;           // bytes before the terminator (may exceed 16)
  uint8_t provider;                // kProviderText or kProviderRaw
  uint16_t bodyLength;             // bytes
  int32_t sourcePort;              // -1 when the header names none
  int32_t destinationPort;
  int64_t receiveTime;             // seconds since 1970-01-01 00:00 UTC
  uint8_t* body;                   // bodyLength + 1 bytes
  // The concatenation element (0x00 or 0x08), else -1, 1, 1.
  int32_t reference;
  int32_t sequence;
  int32_t total;
  uint32_t arrival;       // claim order: smaller came first
  bool paced = false;     // handed out from the push registry's queue against the inbox's room
  std::string storeName;  // its file in the store, removed once received
  int32_t receipt = 0;    // what Java acknowledges it by, once handed out
};

// The values of Java's receive record (SmsReceiver's fields).
inline int32_t javaEncoding(const SmsMessageRecord& m) { return m.provider == kProviderText ? 2 : 1; }
inline int64_t javaTimestamp(const SmsMessageRecord& m) { return m.receiveTime * 1000; }

struct SmsListener {
  SmsListener* next;
  SmsMessageRecord* messages;  // oldest first
  uint32_t flags;              // kPushOwned
  int32_t port;
  void* pushEntry;  // the push registry's entry that handed the port to an application
  // Free slots of the Java connection's inbox: the registry's queue is fed
  // to it only as fast as the application reads, so none overflows it.
  int32_t room;
};

// What a user data header says; before parsing everything is absent.
struct SmsUserDataHeaderInfo {
  int32_t sourcePort = -1;
  int32_t destinationPort = -1;
  int32_t reference = -1;
  int32_t sequence = 1;
  int32_t total = 1;
};

}  // namespace vylo::wma

// ------------------------------------------------------------------ sending
//
// Both return 1 when every segment went out and 0 when the store refused a
// segment; -1 when Java must get an IOException whose message is *ioError.
// number and text are UTF-16 units; encoding is a kCoding* value.
int32_t OPL_wma_sendSms(const uint16_t* number, int32_t numberLength, int32_t sourcePort, int32_t destinationPort,
                        int32_t encoding, const uint16_t* text, int32_t textLength, std::string* ioError);
int32_t OPL_wma_sendWdp(const uint16_t* number, int32_t numberLength, int32_t sourcePort, int32_t destinationPort,
                        int32_t encoding, const uint8_t* data, int32_t length, std::string* ioError);

// Segments for length units (septets for kCodingGsm, bytes, UCS-2 units),
// with *unitsPerSegment; 0 and 0 for an unknown encoding.
int32_t OPL_wma_segmentCount(int32_t length, int32_t destinationPort, int32_t encoding, int32_t* unitsPerSegment);

// The shared reference counter of concatenated sends (1..254).
int32_t OPL_wma_currentReference();

// ---------------------------------------------------------------- listeners

// 0, or -1 when out of memory. Polls the store for the port once.
int32_t OPL_wma_addListener(int32_t port, int32_t flags);
// Whether the store's inbox is watched, so arrivals wake their readers.
bool OPL_wma_inboxWatched();
// Starts watching the inbox when some listener is there and no watch runs.
void OPL_wma_watchInbox();
// A server connection opens the port: 1 when it listens, else 0. inboxSlots:
// the connection's inbox capacity, the room for messages the push registry
// queued for the port.
int32_t OPL_wma_registerPort(int32_t port, int32_t flags, int32_t inboxSlots);
// A paced message left the connection's inbox, or never took a slot there.
void OPL_wma_returnRoom(int32_t port);
// An application's connection closed: its listener of the port goes, the
// push registry's stays.
void OPL_wma_closeReceiver(int32_t port, int32_t flags);
// The push registry stops watching the port: its own listener goes.
void OPL_wma_removeListener(int32_t port);
extern "C" void OPL_wma_resetListeners();  // after each run (host/host_neighbours.h)

// Moves the store's messages that some listener claims into its list; the
// oldest record of the port's listener, or null.
vylo::wma::SmsMessageRecord* OPL_wma_pollMessages(int32_t port);

// The push registry's take: every message of the port's listener, oldest
// first, as a chain through `next`; their files stay in the store, claimed.
// Null when none.
vylo::wma::SmsMessageRecord* OPL_wma_takeMessages(int32_t port);

void OPL_wma_parseUserDataHeader(const uint8_t* bytes, int32_t length, vylo::wma::SmsUserDataHeaderInfo* info);

// ---------------------------------------------------------------- receiving

// The receiver thread's call (caller: Vylo_currentAsyncRecord()). Returns 1
// with *message set: copy it into Java's record (a sender longer than 16
// bytes needs an array of addressLength), then OPL_wma_messageDelivered.
// Returns kAsyncPending when none is waiting: the call is parked (woken by
// the store's watch, a poll or OPL_wma_wakeReceiver; else it looks again
// after kReceiveParkMs) and the native returns that value to its loop.
int32_t OPL_wma_receive(vylo::AsyncCallRecord* caller, const vylo::wma::SmsMessageRecord** message);
// The message handed out by OPL_wma_receive reached Java: the record is
// freed, its file waits for OPL_wma_acknowledge of its receipt.
void OPL_wma_messageDelivered(const vylo::wma::SmsMessageRecord* message);
// Java is done with the message of that receipt (an application's receive
// returned it, or a rule dropped it): its file leaves the store.
void OPL_wma_acknowledge(int32_t receipt);

// The record's sender text (the push registry's use).
const char* OPL_wma_messageBody(const vylo::wma::SmsMessageRecord* message);
// Frees the record; its file stays in the store for a later claim.
void OPL_wma_freeMessage(vylo::wma::SmsMessageRecord* message);
// Frees the record and takes its file out of the store: a rule dropped it.
void OPL_wma_dropMessage(vylo::wma::SmsMessageRecord* message);
// Completes a pending receive wait and forgets it.
void OPL_wma_wakeReceiver();
