// The native push list: every push registration (inbound socket, SMS port,
// alarm) as a PushEntry, kept in pushlist.txt, watched while no application
// uses it, and handed to the Java watcher when it is due.
//
// Everything runs on the VM thread: the natives, the run loop's hooks, the
// socket machine's timers and the messaging natives' hooks. Other threads
// only complete asynchronous records.
//
// The list is singly linked, newest first; loading puts each line read in
// front, so the list stands in the file's reverse order and saving writes
// the list's order. Deleted entries (kind 0) stay linked until the end of
// the run; Java holds entries by their id, never by address.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "native/ams/push_line.h"
#include "vm/async_call.h"

namespace vylo::wma {
struct SmsMessageRecord;
}

namespace vylo::ams {

// What the Java side turns into exceptions.
constexpr int32_t kPushOk = 0;
constexpr int32_t kPushIOException = -1;
constexpr int32_t kPushIllegalArgument = -2;
constexpr int32_t kPushNotFound = -3;  // ConnectionNotFoundException
constexpr int32_t kPushOutOfMemory = -4;
constexpr int32_t kPushSecurity = -5;

constexpr size_t kSmsQueueCapacity = 20;

namespace push_state {
constexpr uint8_t kNotWatched = 0;
constexpr uint8_t kStartingNetwork = 1;
constexpr uint8_t kOpening = 2;
constexpr uint8_t kRecheck = 3;
constexpr uint8_t kListening = 4;
constexpr uint8_t kArmed = 5;
constexpr uint8_t kInputWaiting = 6;
}  // namespace push_state

namespace push_mode {
constexpr uint8_t kPermanent = 0;
constexpr uint8_t kKept = 1;            // an update of its suite is in progress
constexpr uint8_t kInstalling = 2;      // the installer's, until the commit
constexpr uint8_t kUnchanged = 3;       // registered again with the same values
constexpr uint8_t kAwaitingCheck = 4;   // a MIDlet's, until its permission check
}  // namespace push_mode

namespace push_launch {
constexpr uint8_t kFree = 0;
constexpr uint8_t kHanded = 1;       // given to the watcher
constexpr uint8_t kInputLeft = 2;    // launched earlier, its input not taken
constexpr uint8_t kLaunched = 3;     // launched in this run
}  // namespace push_launch

// pushStepEntry's flags.
constexpr int32_t kStepRearm = 1;
constexpr int32_t kStepStop = 2;
constexpr int32_t kStepDelete = 4;
constexpr int32_t kStepStart = 8;

struct SocketMachine;

struct PushEntry {
  PushEntry* next = nullptr;
  uint8_t state = push_state::kNotWatched;
  uint8_t mode = push_mode::kPermanent;
  uint8_t launch = push_launch::kFree;
  uint8_t kind = kKindDeleted;
  uint16_t flags = 0;
  int64_t portOrTime = 0;  // the port, or the alarm time in ms
  int32_t listenSocket = -1;
  SocketMachine* netState = nullptr;
  // An application's call waiting for this entry's input.
  AsyncCallRecord* waiter = nullptr;
  uint32_t waiterTag = 0;
  bool handedOver = false;  // an application opened the connection and takes its input
  int32_t acceptedSocket = -1;
  std::deque<wma::SmsMessageRecord*> messages;  // oldest first, at most kSmsQueueCapacity
  PushFields fields;
  int32_t id = 0;

  bool isConnection() const { return kind >= kKindSocket; }
  std::string line() const { return joinLine(fields); }
};

// ---------------------------------------------------------------- the Java side
int32_t pushRegister(const PushFields& fields, bool confirm);
// time 0 removes the alarm; the previous time, or kPushIllegalArgument / kPushOutOfMemory.
int64_t pushRegisterAlarm(const std::string& midlet, const std::string& storage, int64_t time);
// 1 removed, 0 none, kPushSecurity another suite's.
int32_t pushUnregister(const std::string& connection, const std::string& callerStorage);
void pushMarkSuite(const std::string& storage, bool keep);
void pushRemoveSuite(const std::string& storage, bool start, bool confirmPhase);
// The ids of a suite's entries (with input waiting only, when availableOnly), or of all.
std::vector<int32_t> pushList(const std::string& storage, bool availableOnly);
std::vector<int32_t> pushListAll();
PushEntry* pushEntryOf(int32_t id);
// Field n (0..4) of a live entry, null otherwise.
const std::string* pushField(const PushEntry* entry, int32_t n);
const std::string* pushLookup(const std::string& connection, int32_t n, const std::string& storage);
// The due entry's id; 0 when none is due and the wait is over; kAsyncPending
// when the caller's record now waits.
int32_t pushWait(AsyncCallRecord* caller);
void pushMarkLaunched(PushEntry* entry);
// gone: the entry's suite or MIDlet no longer exists, the entry goes.
void pushLaunchDone(PushEntry* entry, bool gone);
void pushSetRunningSuite(const std::string& storage);

// ---------------------------------------------------------------- inside
void pushStepEntry(PushEntry* entry, int32_t flags);
// Moves what arrived for the watched SMS ports into their entries' queues.
void pushPollSms();
// False when the file could not be written: the dirty flag stays.
bool pushListSave();
bool pushListDirty();
PushEntry* pushListHead();
// The watcher's wait is completed (input arrived, the alarms changed).
void wakeWatcher();
// The application's wait on the entry is completed.
void wakeEntryWaiter(PushEntry* entry);
const std::string& runningSuite();

// The socket machine (push_sockets.cpp).
bool startSocketMachine(PushEntry* entry);
void stopSocketMachine(PushEntry* entry);
void rearmSocketMachine(PushEntry* entry);
// The hand-over to the running suite's server connection on a port that one
// of its entries watches: the entry's id, handed over (its machine accepts
// no more); 0 when no entry watches the port; kPushIOException when another
// suite's does or an application holds it already.
int32_t pushTakeSocketEntry(int32_t port);
// The connection a handed-over entry accepted before the application came,
// once (-1: none); the entry listens for the application from then on.
int32_t pushTakeAccepted(PushEntry* entry);

}  // namespace vylo::ams

// The run loop's and the messaging natives' hooks are in host/host_neighbours.h.
