// The push list's entries, their registration, stepping and launching
// (see push_list.h).
#include "native/ams/push_list.h"

#include <atomic>

#include "host/host_neighbours.h"
#include "host/host_properties.h"
#include "native/ams/push_file.h"
#include "native/ams/push_filter.h"
#include "native/net/socket_layer.h"
#include "native/wma/wma.h"

extern "C" int64_t OPL_os_currentTimeMillis();

namespace vylo::ams {

namespace {

// ms a watcher waits when no alarm is near and SMS ports are watched with no
// inbox watch to wake it: it then polls the store.
constexpr uint32_t kSmsPollWait = 5000;
// The value watcherTimeout starts from; when nothing nearer is found, the wait gets no time-out.
constexpr int64_t kFarAhead = 0x7FFFFFFF;

// The list owns its entries. A deleted entry is only marked and stays linked until
// resetPushRegistry or freeAll, so handed, and the entry pointers other code holds, stay valid
// until then. No lock guards this state, so the inbox's watch thread must keep to the atomics
// below.
struct ListState {
  PushEntry* head = nullptr;
  // The entries differ from pushlist.txt. A successful save or a fresh load clears it; a failed
  // save leaves it set, so the next saveWhenDirty tries again.
  bool dirty = false;
  PushEntry* handed = nullptr;         // the entry handed to the watcher
  AsyncCallRecord* watcher = nullptr;  // the watcher's waiting call
  uint32_t watcherTag = 0;
  std::string runningSuite;
  // Starts at 1 because pushWait returns 0 for "nothing due" and pushEntryOf refuses ids below 1.
  // It is not set back when the list is loaded anew, so an old id does not come to name a new
  // entry.
  int32_t nextId = 1;
};

// The watcher's wait as the inbox's watch thread sees it, and whether the
// inbox changed since the watcher last looked: a change that comes before
// the wait is published shortens the wait instead.
std::atomic<AsyncCallRecord*> sharedWatcher{nullptr};
std::atomic<uint32_t> sharedWatcherTag{0};
std::atomic<bool> inboxNews{false};

ListState list;

bool owns(const PushEntry* e, const std::string& storage) { return e->fields.storage == storage; }

PushEntry* newEntry(const ParsedLine& parsed) {
  auto* e = new (std::nothrow) PushEntry;
  if (e == nullptr) return nullptr;
  e->kind = static_cast<uint8_t>(parsed.kind);
  e->flags = parsed.flags;
  e->portOrTime = parsed.portOrTime;
  e->fields = parsed.fields;
  // An alarm has no port to open, so it counts as armed from the start and kStepStart passes it
  // by.
  if (e->kind == kKindAlarm) e->state = push_state::kArmed;
  e->id = list.nextId++;
  return e;
}

void pushFront(PushEntry* e) {
  e->next = list.head;
  list.head = e;
}

// The queue was handled (launched, refused, or its registration went): its
// messages leave the store.
void dropMessages(PushEntry* e) {
  for (wma::SmsMessageRecord* m : e->messages) OPL_wma_dropMessage(m);
  e->messages.clear();
}

// Only the list goes (the process ends, the file is read anew): the
// messages stay in the store for the next start to find.
void forgetMessages(PushEntry* e) {
  for (wma::SmsMessageRecord* m : e->messages) OPL_wma_freeMessage(m);
  e->messages.clear();
}

// The queue is let go first: the rearm step drops queued messages from the store, and here they
// must stay there for the next start. The step also wakes a call waiting on the entry before its
// memory goes.
void freeEntry(PushEntry* e) {
  forgetMessages(e);
  pushStepEntry(e, kStepRearm | kStepStop);
  delete e;
}

void freeAll() {
  while (PushEntry* e = list.head) {
    list.head = e->next;
    freeEntry(e);
  }
}

PushEntry* connectionEntry(const std::string& connection) {
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    if (e->isConnection() && e->fields.connection == connection) return e;
  }
  return nullptr;
}

// Compares the pointer with the linked entries and does not follow it, so a pointer to an entry
// already freed can be asked about.
bool isLive(const void* pointer) {
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    if (e == pointer) return e->kind != kKindDeleted;
  }
  return false;
}

void saveWhenDirty() {
  if (list.dirty) pushListSave();
}

// pushWait sets this as the end hook of the wait, so that no later wake completes a record whose
// call has ended.
void endWatcherWait(AsyncCallRecord* record) {
  if (list.watcher == record) list.watcher = nullptr;
  sharedWatcher.store(nullptr, std::memory_order_release);
}

// Queues a received message, the oldest giving way past the capacity.
void queueMessage(PushEntry* e, wma::SmsMessageRecord* m) {
  // Keeps the queue within its capacity: at the limit the front message leaves the store before
  // the new one goes to the back.
  if (e->messages.size() >= kSmsQueueCapacity) {
    OPL_wma_dropMessage(e->messages.front());
    e->messages.pop_front();
  }
  e->messages.push_back(m);
}

// Moves the port's received messages into the entry's queue; a message the
// filter refuses is dropped unless an application reads the port.
bool takeSmsMessages(PushEntry* e) {
  bool kept = false;
  wma::SmsMessageRecord* m = OPL_wma_takeMessages(static_cast<int32_t>(e->portOrTime));
  while (m != nullptr) {
    // Read before the message is dropped or queued, since after a drop m may no longer be used.
    wma::SmsMessageRecord* next = m->next;
    m->next = nullptr;
    if (!e->handedOver && !filterMatches(e->fields.filter, m->address)) {
      OPL_wma_dropMessage(m);
    } else {
      queueMessage(e, m);
      kept = true;
    }
    m = next;
  }
  return kept;
}

}  // namespace

// Ports that are armed or already hold input are asked; one that is not watched or awaits its
// recheck is left alone. The state changes only when a message was really queued, so a port whose
// messages were all refused stays armed.
void pushPollSms() {
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    if (e->kind != kKindSms || (e->state != push_state::kArmed && e->state != push_state::kInputWaiting)) continue;
    if (!takeSmsMessages(e)) continue;
    e->state = push_state::kInputWaiting;
    wakeEntryWaiter(e);
    if (e->handedOver) OPL_wma_wakeReceiver();
  }
}

namespace {

// Connections with input go before alarms, and among alarms the first in the list wins, not the
// earliest. The launch must be kFree, so an entry already handed out or launched is not offered
// twice.
PushEntry* dueEntry(int64_t now) {
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    if (e->isConnection() && e->state == push_state::kInputWaiting && !e->handedOver &&
        e->launch == push_launch::kFree) {
      return e;
    }
  }
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    if (e->kind == kKindAlarm && e->launch == push_launch::kFree && e->portOrTime <= now) return e;
  }
  return nullptr;
}

// The watcher's time-out: none when no alarm is set, else the time to the
// next one; SMS ports without an inbox watch are polled.
uint32_t watcherTimeout(int64_t now) {
  bool smsPolled = false;
  int64_t next = kFarAhead;
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    if (e->kind == kKindSms && !OPL_wma_inboxWatched()) smsPolled = true;
    // Only alarms still free count: one already handed out is overdue and would otherwise cut each
    // wait to 1 ms.
    if (e->kind == kKindAlarm && e->launch == push_launch::kFree && e->portOrTime - now < next) {
      next = e->portOrTime - now;
    }
  }
  // With an alarm 60000 ms away and a polled SMS port, the wait is 5000 ms; with the alarm 2000 ms
  // away it stays 2000.
  if (smsPolled && next > kSmsPollWait) next = kSmsPollWait;
  if (next >= kFarAhead) return 0;
  // An overdue alarm gives a time of 0 or less, but a time-out of 0 means none at all, so the
  // shortest wait is 1 ms.
  return next < 1 ? 1 : static_cast<uint32_t>(next);
}

// When the port cannot be had, the entry stays unwatched and the next kStepStart tries again.
void startSms(PushEntry* e) {
  if (OPL_wma_addListener(static_cast<int32_t>(e->portOrTime), static_cast<int32_t>(wma::kPushOwned)) == 0) {
    e->state = push_state::kArmed;
  }
}

// Forgets the watcher without completing its wait; to let it run, call wakeWatcher before this.
void clearSlots() {
  list.handed = nullptr;
  list.watcher = nullptr;
}

}  // namespace

// ---------------------------------------------------------------- inside

PushEntry* pushListHead() { return list.head; }
bool pushListDirty() { return list.dirty; }
const std::string& runningSuite() { return list.runningSuite; }

void wakeWatcher() {
  if (list.watcher == nullptr) return;
  AsyncCallRecord* record = list.watcher;
  // Cleared before the completion, so one wait is completed once from here; further calls do
  // nothing until pushWait registers a new one.
  list.watcher = nullptr;
  Vylo_completeTaggedWait(record, list.watcherTag);
}

void wakeEntryWaiter(PushEntry* e) {
  if (e->waiter == nullptr) return;
  AsyncCallRecord* record = e->waiter;
  e->waiter = nullptr;
  Vylo_completeTaggedWait(record, e->waiterTag);
}

// The flags work in a fixed order, rearm, stop, start, delete, however they are combined. Every
// call, whatever its flags, first takes a connection back from the application that had it, so a
// caller that needs handedOver must read it before and set it after. A deleted entry is left as it
// is.
void pushStepEntry(PushEntry* e, int32_t flags) {
  if (e->kind == kKindDeleted) return;
  if (e->isConnection()) {
    wakeEntryWaiter(e);
    bool wasHandedOver = e->handedOver;
    e->handedOver = false;
    // A listening socket back from an application: accept again.
    if (wasHandedOver && e->kind == kKindSocket && e->state == push_state::kListening && (flags & kStepStop) == 0) {
      rearmSocketMachine(e);
    }
  }
  // Only an entry with input waiting is rearmed. For SMS this drops the whole queue from the
  // store, so use it once the messages are dealt with.
  if ((flags & kStepRearm) != 0 && e->state == push_state::kInputWaiting) {
    if (e->kind == kKindSocket) {
      rearmSocketMachine(e);
    } else if (e->kind == kKindSms) {
      dropMessages(e);
      e->state = push_state::kArmed;
    }
  }
  if ((flags & kStepStop) != 0) {
    if (e->kind == kKindSocket) stopSocketMachine(e);
    // The listener is removed only where startSms had added one: an unwatched port may belong to
    // somebody else.
    if (e->kind == kKindSms && e->state != push_state::kNotWatched) {
      OPL_wma_removeListener(static_cast<int32_t>(e->portOrTime));
    }
    if (e->kind != kKindAlarm) e->state = push_state::kNotWatched;
  }
  if ((flags & kStepStart) != 0) {
    if (e->state == push_state::kNotWatched) {
      if (e->kind == kKindSocket) startSocketMachine(e);
      if (e->kind == kKindSms) startSms(e);
    } else if (e->state == push_state::kRecheck) {
      if (e->kind == kKindSocket) {
        rearmSocketMachine(e);
      } else {
        e->state = push_state::kArmed;
        OPL_wma_wakeReceiver();
      }
    }
  }
  // Only marked, not unlinked: callers step entries while walking the list and still need e->next.
  if ((flags & kStepDelete) != 0) {
    e->kind = kKindDeleted;
    list.dirty = true;
  }
}

bool pushListSave() {
  std::vector<std::string> lines;
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    if (e->kind != kKindDeleted) lines.push_back(e->line());
  }
  // The watcher is woken even when the save failed, because the entries in memory have changed and
  // with them perhaps its time-out.
  bool saved = pushListWriteAll(lines);
  if (saved) list.dirty = false;
  wakeWatcher();
  return saved;
}

// ---------------------------------------------------------------- the Java side

int32_t pushRegister(const PushFields& fields, bool confirm) {
  // Checked before the join, since a comma inside a field would shift the ones after it: filter
  // "a" with class "b,s1_" could pose as other fields.
  for (const std::string* f : {&fields.connection, &fields.filter, &fields.midlet, &fields.storage, &fields.flags}) {
    if (!isFieldText(*f)) return kPushIllegalArgument;
  }
  ParsedLine parsed;
  switch (parseLine(joinLine(fields), &parsed)) {
    case LineVerdict::kOk:
      break;
    case LineVerdict::kUnknownScheme:
      return kPushNotFound;
    default:
      return kPushIllegalArgument;
  }
  if (parsed.kind == kKindAlarm) return kPushNotFound;  // alarms come through pushRegisterAlarm
  // A connection has one owner, so another suite gets an error, as does a repeat in the confirm
  // phase. The owner may repeat its registration; with another class or filter the new entry is
  // added beside the old one, and pushRemoveSuite later settles which stays.
  if (PushEntry* old = connectionEntry(fields.connection)) {
    if (confirm || !owns(old, fields.storage)) return kPushIOException;
    if (old->fields.midlet == fields.midlet && old->fields.filter == fields.filter) {
      // pushRemoveSuite neither starts nor deletes an entry in this mode outside the confirm
      // phase, so it survives whether the installation succeeds or not.
      old->mode = push_mode::kUnchanged;
      return kPushOk;
    }
  }
  PushEntry* e = newEntry(parsed);
  if (e == nullptr) return kPushOutOfMemory;
  e->mode = confirm ? push_mode::kAwaitingCheck : push_mode::kInstalling;
  pushFront(e);
  // Nothing is written yet: the entry reaches the file with the next save, such as the one at the
  // end of pushRemoveSuite.
  list.dirty = true;
  return kPushOk;
}

// Returns the time set before, 0 when there was none, or an error code. A time of 0 cancels the
// alarm. A suite has at most one alarm for each MIDlet class, so a second call moves the first
// alarm rather than adding another.
int64_t pushRegisterAlarm(const std::string& midlet, const std::string& storage, int64_t time) {
  if (!isFieldText(midlet) || !isFieldText(storage)) return kPushIllegalArgument;
  PushFields fields{"alarm://", alarmDigits(time), midlet, storage, "0000"};
  ParsedLine parsed;
  if (parseLine(joinLine(fields), &parsed) != LineVerdict::kOk) return kPushIllegalArgument;
  int64_t previous = 0;
  PushEntry* found = nullptr;
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    if (e->kind == kKindAlarm && e->fields.midlet == midlet && owns(e, storage)) {
      found = e;
      break;
    }
  }
  if (found != nullptr) {
    previous = found->portOrTime;
    if (time == 0) {
      found->kind = kKindDeleted;
    } else {
      found->portOrTime = time;
      // The digits must change along with portOrTime, because it is the filter field that the
      // saved line carries.
      found->fields.filter = fields.filter;
      // An alarm that was already handed out may come due again at its new time.
      found->launch = push_launch::kFree;
    }
  } else if (time != 0) {
    PushEntry* e = newEntry(parsed);
    if (e == nullptr) return kPushOutOfMemory;
    pushFront(e);
  }
  list.dirty = true;
  saveWhenDirty();  // wakes the watcher: its wait time may change
  wakeWatcher();
  return previous;
}

int32_t pushUnregister(const std::string& connection, const std::string& callerStorage) {
  PushEntry* e = connectionEntry(connection);
  if (e == nullptr) return 0;
  if (!owns(e, callerStorage)) return kPushSecurity;
  // The rearm comes with the stop so that messages still waiting leave the store with the
  // registration.
  pushStepEntry(e, kStepRearm | kStepStop | kStepDelete);
  saveWhenDirty();
  return 1;
}

// Call it before the new registrations of an update: with keep it sets the mode of every live
// entry of the suite, and would turn entries just marked kInstalling into kept ones. Without keep
// the suite's registrations are deleted at once.
void pushMarkSuite(const std::string& storage, bool keep) {
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    if (e->kind == kKindDeleted || !owns(e, storage)) continue;
    if (keep) {
      e->mode = push_mode::kKept;
    } else {
      pushStepEntry(e, kStepRearm | kStepStop | kStepDelete);
    }
  }
  saveWhenDirty();
}

// Settles an installation. With start the new entries begin and the kept old ones are deleted;
// without it the new ones are deleted and the old ones stay as they were. In the confirm phase
// every entry not yet permanent is started or deleted alike.
void pushRemoveSuite(const std::string& storage, bool start, bool confirmPhase) {
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    if (e->kind == kKindDeleted || !owns(e, storage) || e->mode == push_mode::kPermanent) continue;
    if (confirmPhase) {
      pushStepEntry(e, start ? kStepStart : kStepRearm | kStepStop | kStepDelete);
    } else if (e->mode == push_mode::kKept) {
      if (start) pushStepEntry(e, kStepRearm | kStepStop | kStepDelete);
    } else if (e->mode == push_mode::kInstalling) {
      pushStepEntry(e, start ? kStepStart : kStepRearm | kStepStop | kStepDelete);
    }
    // Marks the entry as settled, so a later call for the same suite passes it by.
    e->mode = push_mode::kPermanent;
  }
  saveWhenDirty();
}

std::vector<int32_t> pushList(const std::string& storage, bool availableOnly) {
  std::vector<int32_t> ids;
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    if (e->kind == kKindDeleted || !owns(e, storage)) continue;
    if (availableOnly && e->state != push_state::kInputWaiting) continue;
    ids.push_back(e->id);
  }
  return ids;
}

std::vector<int32_t> pushListAll() {
  std::vector<int32_t> ids;
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    if (e->kind != kKindDeleted) ids.push_back(e->id);
  }
  return ids;
}

// Finds deleted entries too while they are linked, so callers must check the kind, as
// pushMarkLaunched and pushField do.
PushEntry* pushEntryOf(int32_t id) {
  if (id <= 0) return nullptr;
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    if (e->id == id) return e;
  }
  return nullptr;
}

// The pointer leads into the entry itself and is good only until the entry is freed. For an alarm,
// field 1 holds the sixteen digits of its time.
const std::string* pushField(const PushEntry* e, int32_t n) {
  if (e == nullptr || e->kind == kKindDeleted) return nullptr;
  switch (n) {
    case 0: return &e->fields.connection;
    case 1: return &e->fields.filter;
    case 2: return &e->fields.midlet;
    case 3: return &e->fields.storage;
    case 4: return &e->fields.flags;
    default: return nullptr;
  }
}

const std::string* pushLookup(const std::string& connection, int32_t n, const std::string& storage) {
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    if (e->isConnection() && e->fields.connection == connection && owns(e, storage)) return pushField(e, n);
  }
  return nullptr;
}

// While an entry handed out earlier waits for its launch (the user has not
// answered its question yet), the watcher sleeps without a time-out until
// that launch is done, rather than coming back every few seconds.
int32_t pushWait(AsyncCallRecord* caller) {
  // This runs twice for one wait. The first call returns a due entry at once or parks the caller;
  // when the wait is signalled or times out, the call comes again and returns the due entry's id,
  // or 0 without parking a second time.
  uint32_t state = caller->words[async_word::kState];
  bool again = state == async_state::kSignalled || state == async_state::kTimedOut;  // the caller comes again
  int64_t now = OPL_os_currentTimeMillis();
  if (list.handed == nullptr) {
    // Cleared before the poll, not after: a message that arrives during the poll sets the flag
    // again, and the check at the end then shortens the wait.
    inboxNews.store(false, std::memory_order_release);
    pushPollSms();
    if (PushEntry* due = dueEntry(now)) {
      due->launch = push_launch::kHanded;
      // One entry is out at a time: nothing further is offered until pushMarkLaunched or
      // pushLaunchDone clears this.
      list.handed = due;
      return due->id;
    }
  }
  if (again) return 0;
  list.watcher = caller;
  list.watcherTag = Vylo_waitTag(caller);
  caller->words[async_word::kTimeout] = list.handed != nullptr ? 0 : watcherTimeout(now);
  caller->words[async_word::kEnd] = reinterpret_cast<uint32_t>(&endWatcherWait);
  caller->words[async_word::kState] = async_state::kWaiting;
  // The tag goes out before the record. pushInboxChanged reads them the other way round, so
  // whoever sees this record also sees its tag or a later one.
  sharedWatcherTag.store(list.watcherTag, std::memory_order_release);
  sharedWatcher.store(caller, std::memory_order_release);
  if (list.handed == nullptr && inboxNews.load(std::memory_order_acquire)) {
    caller->words[async_word::kTimeout] = 1;  // look again at once
  }
  return kAsyncPending;
}

void pushMarkLaunched(PushEntry* e) {
  // Done before the entry is checked, because a watcher parked behind a handed entry has no
  // time-out and would otherwise sleep on when the entry is null or deleted.
  list.handed = nullptr;
  wakeWatcher();
  if (e == nullptr || e->kind == kKindDeleted) return;
  if (e->kind == kKindAlarm) {
    pushStepEntry(e, kStepDelete);  // alarms fire once
    saveWhenDirty();
    return;
  }
  // Keeps the entry from being offered again while it runs; pushLaunchDone or resetPushRegistry
  // moves it on.
  e->launch = push_launch::kLaunched;
}

void pushLaunchDone(PushEntry* e, bool gone) {
  list.handed = nullptr;
  wakeWatcher();
  if (e == nullptr || e->kind == kKindDeleted) return;
  // The registration goes with its waiting input, and the save takes it out of the file.
  if (gone) {
    pushStepEntry(e, kStepRearm | kStepStop | kStepDelete);
    saveWhenDirty();
    return;
  }
  // With this flag bit an SMS entry keeps its queue: it is not rearmed, and as its launch is not
  // kFree, dueEntry passes it over until pushFindSmsEntry takes the port.
  if (e->kind == kKindSms && (e->flags & 0x2) != 0) {
    e->launch = push_launch::kInputLeft;
    return;
  }
  // An alarm is used up and deleted, while a connection drops its waiting input and listens again,
  // ready for the next launch.
  e->launch = push_launch::kFree;
  if (e->kind == kKindAlarm) {
    pushStepEntry(e, kStepDelete);
    saveWhenDirty();
  } else {
    pushStepEntry(e, kStepRearm);
  }
}

void pushSetRunningSuite(const std::string& storage) { list.runningSuite = storage; }

}  // namespace vylo::ams

using namespace vylo::ams;

// ---------------------------------------------------------------- the run loop

void loadPushRegistry(int32_t arm) {
  // The old entries give up their ports and sockets before the new ones are read, so the same port
  // can be opened again below.
  freeAll();
  list.dirty = false;
  if (pushListOpen(kOpenRead)) {
    std::string text;
    while (pushListReadLine(&text)) {
      if (text.size() < 9 || text[0] != 'P') continue;  // comments and stray lines
      ParsedLine parsed;
      // A line that fails the check is not kept anywhere, so the next save writes the file without
      // it.
      if (parseLine(text, &parsed) != LineVerdict::kOk) continue;
      if (PushEntry* e = newEntry(parsed)) pushFront(e);
    }
    pushListClose(false);
  }
  if (arm != 0) {
    for (PushEntry* e = list.head; e != nullptr; e = e->next) pushStepEntry(e, kStepStart);
  }
  // The entries were replaced, so a pointer to a handed one would lead to freed memory.
  clearSlots();
}

void pollPushRegistry() {
  // Entries already armed or holding input keep their state; the step starts the unwatched ones
  // and takes back any that an application still had.
  for (PushEntry* e = list.head; e != nullptr; e = e->next) pushStepEntry(e, kStepStart);
  OPL_wma_watchInbox();  // the ports kept from the last run are woken by arrivals again
  clearSlots();
}

void resetPushRegistry() {
  // link points at the pointer that leads to e, either the head or the next of the entry before,
  // so an entry is unlinked the same way at both places.
  PushEntry** link = &list.head;
  while (PushEntry* e = *link) {
    if (e->kind == kKindDeleted || e->mode == push_mode::kInstalling || e->mode == push_mode::kAwaitingCheck) {
      // A deleted entry set the flag when it was marked. One left from an unfinished installation
      // may have reached the file through some other save, so the file has to be written again
      // without it.
      if (e->kind != kKindDeleted && e->mode != push_mode::kPermanent) list.dirty = true;
      *link = e->next;
      freeEntry(e);
      continue;
    }
    // Read before the step below, which clears it.
    bool handedOver = e->handedOver;
    e->mode = push_mode::kPermanent;
    pushStepEntry(e, kStepStart);
    if (e->launch == push_launch::kLaunched) {
      // A launched connection that no application took still has its input, so it waits as
      // kInputLeft, which later resets leave alone. One that was taken becomes kHanded, and the
      // next reset frees it.
      e->launch = e->isConnection() && !handedOver ? push_launch::kInputLeft : push_launch::kHanded;
    } else if (e->launch != push_launch::kInputLeft) {
      e->launch = push_launch::kFree;
    }
    link = &e->next;
  }
  saveWhenDirty();
  clearSlots();
  list.runningSuite.clear();
}

void freePushRegistry() {
  // The save comes first, because it writes the file from the entries that freeAll removes.
  saveWhenDirty();
  freeAll();
  clearSlots();
}

// ---------------------------------------------------------------- messaging hooks

int32_t pushSmsPortRefused(int32_t port) {
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    // A port is refused when another suite registered it or when the running suite already took
    // it; an unregistered port is open to anyone.
    if (e->kind == kKindSms && e->portOrTime == port) return !owns(e, list.runningSuite) || e->handedOver ? 1 : 0;
  }
  return 0;
}

void* pushFindSmsEntry(int32_t port) {
  for (PushEntry* e = list.head; e != nullptr; e = e->next) {
    if (e->kind != kKindSms || e->portOrTime != port) continue;
    if (!owns(e, list.runningSuite) || e->handedOver) return nullptr;  // the port is not this suite's to take
    // The step must come before handedOver is set, since it clears that flag. It also gives an
    // unwatched port its listener.
    pushStepEntry(e, kStepStart);
    if (e->launch == push_launch::kInputLeft) e->launch = push_launch::kHanded;
    e->handedOver = true;
    OPL_wma_wakeReceiver();
    return e;
  }
  return nullptr;
}

void* pushTakeSmsMessage(void* entry) {
  // The entry comes back as a bare pointer the caller has kept, so it is looked up in the list
  // before anything in it is read.
  if (!isLive(entry)) return nullptr;
  auto* e = static_cast<PushEntry*>(entry);
  if (!e->handedOver || e->kind != kKindSms) return nullptr;
  // New arrivals are queued behind the older ones first, so messages go out in order, one per
  // call. The message handed out has left the queue and is the caller's from then on.
  takeSmsMessages(e);
  if (e->messages.empty()) {
    // Keeps the rule that kInputWaiting means a queue with something in it; otherwise dueEntry
    // would launch a suite for no message.
    if (e->state == push_state::kInputWaiting) e->state = push_state::kArmed;
    return nullptr;
  }
  vylo::wma::SmsMessageRecord* m = e->messages.front();
  e->messages.pop_front();
  if (e->messages.empty()) e->state = push_state::kArmed;
  return m;
}

int32_t pushSocketAddress(void* entry, int32_t* address, int32_t* port) {
  if (!isLive(entry)) return -1;
  auto* e = static_cast<PushEntry*>(entry);
  // Covers SMS entries and sockets not listening at the moment: neither has an address to tell.
  if (e->listenSocket < 0) return -1;
  uint16_t local = 0;
  if (OPL_net_getLocalAddress(e->listenSocket, address, &local) != 0) return -1;
  *port = local;
  return 0;
}

void pushWakeWaiter() { wakeWatcher(); }

void pushInboxChanged() {
  // Set before the watcher is looked up: if no wait is published yet, pushWait finds the flag
  // after publishing. Only the atomics are touched here, as this runs on the inbox's watch thread.
  inboxNews.store(true, std::memory_order_release);
  vylo::AsyncCallRecord* record = sharedWatcher.load(std::memory_order_acquire);
  // A wait that ended meanwhile has another tag: the completion is dropped.
  if (record != nullptr) Vylo_completeTaggedWait(record, sharedWatcherTag.load(std::memory_order_acquire));
}

// An application gives its connection back but the registration stays. Returns 1 if the entry
// really was handed over, and 0 for an unknown, deleted or already returned one, so a second call
// is harmless.
int32_t pushMarkPending(void* entry) {
  if (!isLive(entry)) return 0;
  auto* e = static_cast<PushEntry*>(entry);
  if (!e->handedOver) return 0;
  wakeEntryWaiter(e);
  e->handedOver = false;
  // A socket accepts again at once. An armed SMS port waits as kRecheck for the next kStepStart,
  // and one with messages still queued keeps its state, so the queue is not lost.
  if (e->kind == kKindSocket) {
    if (e->state == push_state::kInputWaiting || e->state == push_state::kListening) rearmSocketMachine(e);
  } else if (e->state == push_state::kArmed) {
    e->state = push_state::kRecheck;
  }
  return 1;
}
