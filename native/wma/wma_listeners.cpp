// The listeners of the SMS ports, the store's messages they claim, and the
// receiver thread's wait for the next one.
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "host/host_neighbours.h"
#include "native/wma/wma.h"
#include "native/wma/wma_internal.h"

using namespace vylo;
using namespace vylo::wma;

namespace {

SmsListener* listeners = nullptr;  // newest first
bool listUsed = false;
std::mutex listLock;  // the push registry's removal and the reset between runs
uint32_t nextArrival = 0;
SmsMessageRecord* handedOut = nullptr;  // given to Java, not yet delivered
// The store files some record stands for (here, in the push registry's
// queues, or in Java): no listener claims them again.
std::set<std::string> claimed;
// What Java holds, by receipt: the file goes when the receipt comes back.
std::map<int32_t, std::string> inJava;
int32_t lastReceipt = 0;

// The receive call parked for a message; completed from the store's watch
// thread too, hence the lock and the wait's tag.
std::mutex waitLock;
AsyncCallRecord* pendingWait = nullptr;
uint32_t pendingTag = 0;
// Set by the watch when a record landed: a receive about to park looks again.
std::atomic<bool> inboxChanged{false};
// Whether the store's watch runs: without it the push registry polls.
std::atomic<bool> inboxWatched{false};

void completePendingWait() {
  std::lock_guard<std::mutex> held(waitLock);
  if (pendingWait == nullptr) return;
  Vylo_completeTaggedWait(pendingWait, pendingTag);
  pendingWait = nullptr;
}

// The store's watch thread: something landed in "in/".
void onInboxChanged() {
  inboxChanged.store(true, std::memory_order_release);
  completePendingWait();
  pushInboxChanged();
}

void forgetPendingWait() {
  std::lock_guard<std::mutex> held(waitLock);
  pendingWait = nullptr;
}

// The end of a parked call: its thread threw or the run ended.
void endWait(AsyncCallRecord* record) {
  std::lock_guard<std::mutex> held(waitLock);
  if (pendingWait == record) pendingWait = nullptr;
}

void park(AsyncCallRecord* record) {
  std::lock_guard<std::mutex> held(waitLock);
  if (inboxChanged.load(std::memory_order_acquire)) {  // landed since the poll
    record->words[async_word::kState] = async_state::kCallAgain;
    return;
  }
  pendingTag = Vylo_waitTag(record);
  pendingWait = record;
  record->words[async_word::kTimeout] = kReceiveParkMs;
  record->words[async_word::kEnd] = reinterpret_cast<uint32_t>(&endWait);
  record->words[async_word::kState] = async_state::kWaiting;
}

bool isClaimed(const std::string& name) { return claimed.count(name) != 0; }

void takeFromStore(const std::string& name) {
  const platform::SmsStore* store = messageStore();
  if (store != nullptr && !name.empty()) store->take(name);
}

SmsListener* listenerOf(int32_t port) {
  for (SmsListener* l = listeners; l != nullptr; l = l->next) {
    if (l->port == port) return l;
  }
  return nullptr;
}

void append(SmsListener* listener, SmsMessageRecord* record) {
  SmsMessageRecord** tail = &listener->messages;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = record;
}

// The record as the provider would read it: text in UTF-16LE, 8-bit data as is.
SmsMessageRecord* newRecord(const std::string& name, const platform::SmsSegment& s,
                            const SmsUserDataHeaderInfo& header) {
  std::vector<uint8_t> body;
  if (s.coding == kCoding8Bit) {
    body = s.data;
  } else {
    std::vector<uint16_t> units;
    if (s.coding == kCodingGsm) {
      units = decodeGsmSeptets(s.data.data(), static_cast<int32_t>(s.data.size()));
    } else {
      for (size_t i = 0; i + 1 < s.data.size(); i += 2) units.push_back(static_cast<uint16_t>(s.data[i] << 8 | s.data[i + 1]));
    }
    for (uint16_t u : units) {
      body.push_back(static_cast<uint8_t>(u));
      body.push_back(static_cast<uint8_t>(u >> 8));
    }
  }
  auto* record = new (std::nothrow) SmsMessageRecord{};
  if (record == nullptr) return nullptr;
  record->body = new (std::nothrow) uint8_t[body.size() + 1];
  if (record->body == nullptr) {
    delete record;
    return nullptr;
  }
  std::memcpy(record->body, body.data(), body.size());
  record->body[body.size()] = 0;
  record->bodyLength = static_cast<uint16_t>(body.size());  // at most 320
  // The sender, cut to the address area on a character boundary.
  size_t length = s.number.size();
  if (length > kAddressCapacity - 1) {
    length = kAddressCapacity - 1;
    while (length > 0 && (static_cast<uint8_t>(s.number[length]) & 0xC0) == 0x80) length--;
  }
  std::memcpy(record->address, s.number.data(), length);
  record->address[length] = 0;
  record->addressLength = static_cast<int32_t>(length);
  record->provider = s.coding == kCoding8Bit ? kProviderRaw : kProviderText;
  record->sourcePort = header.sourcePort;
  record->destinationPort = header.destinationPort;
  record->receiveTime = s.time;
  record->reference = header.reference;
  record->sequence = header.sequence;
  record->total = header.total;
  record->storeName = name;
  claimed.insert(name);
  return record;
}

// Each listener without a record claims the oldest message of its port that
// no one holds; messages of other ports stay in the store. True when a
// listener that Java reads got one.
bool pollStore() {
  const platform::SmsStore* store = listeners != nullptr ? messageStore() : nullptr;
  if (store == nullptr) return false;
  bool forJava = false;
  bool forPush = false;
  for (const platform::SmsStore::Incoming& in : store->incoming()) {
    SmsUserDataHeaderInfo header;
    OPL_wma_parseUserDataHeader(in.segment.header.data(), static_cast<int32_t>(in.segment.header.size()), &header);
    if (header.destinationPort < 0) continue;
    SmsListener* listener = listenerOf(header.destinationPort);
    if (listener == nullptr || listener->messages != nullptr || isClaimed(in.name)) continue;
    SmsMessageRecord* record = newRecord(in.name, in.segment, header);
    if (record == nullptr) break;
    record->arrival = nextArrival++;
    append(listener, record);
    ((listener->flags & kPushOwned) != 0 ? forPush : forJava) = true;
  }
  if (forPush) pushWakeWaiter();
  return forJava;
}

// The next message for Java: the push registry's first, else the oldest one
// the listeners that Java reads hold.
SmsMessageRecord* takeNext() {
  for (SmsListener* l = listeners; l != nullptr; l = l->next) {
    if (l->pushEntry == nullptr || l->room <= 0) continue;
    if (auto* record = static_cast<SmsMessageRecord*>(pushTakeSmsMessage(l->pushEntry))) {
      l->room--;
      record->paced = true;
      return record;
    }
  }
  SmsListener* oldest = nullptr;
  for (SmsListener* l = listeners; l != nullptr; l = l->next) {
    if ((l->flags & kPushOwned) != 0 || l->messages == nullptr) continue;
    if (oldest == nullptr || l->messages->arrival < oldest->messages->arrival) oldest = l;
  }
  if (oldest == nullptr) return nullptr;
  SmsMessageRecord* record = oldest->messages;
  oldest->messages = record->next;
  record->next = nullptr;
  return record;
}

void freeRecords(SmsListener* listener) {
  while (SmsMessageRecord* m = listener->messages) {
    listener->messages = m->next;
    OPL_wma_freeMessage(m);
  }
}

}  // namespace

int32_t OPL_wma_addListener(int32_t port, int32_t flags) {
  auto* listener = new (std::nothrow) SmsListener{listeners, nullptr, static_cast<uint32_t>(flags), port, nullptr, 0};
  if (listener == nullptr) return -1;
  listUsed = true;
  listeners = listener;
  OPL_wma_watchInbox();
  if (pollStore()) completePendingWait();
  return 0;
}

// The watch ends with every run (the next may have another home); the
// push registry's listeners outlive the run and need it again.
void OPL_wma_watchInbox() {
  if (listeners == nullptr || inboxWatched.load(std::memory_order_acquire)) return;
  const platform::SmsStore* store = messageStore();
  if (store != nullptr && platform::SmsInboxWatcher::start(store->inDirectory(), onInboxChanged)) {
    inboxWatched.store(true, std::memory_order_release);
  }
}

bool OPL_wma_inboxWatched() { return inboxWatched.load(std::memory_order_acquire); }

int32_t OPL_wma_registerPort(int32_t port, int32_t flags, int32_t inboxSlots) {
  if (pushSmsPortRefused(port) != 0) return 0;  // another suite's registration, or held already
  if (void* entry = pushFindSmsEntry(port)) {
    if (SmsListener* listener = listenerOf(port)) {
      listener->room = inboxSlots;
      listener->pushEntry = entry;
      return 1;
    }
  }
  return OPL_wma_addListener(port, flags) == 0 ? 1 : 0;
}

void OPL_wma_returnRoom(int32_t port) {
  for (SmsListener* l = listeners; l != nullptr; l = l->next) {
    if (l->port != port || l->pushEntry == nullptr) continue;
    l->room++;
    completePendingWait();  // a parked receive may hand out the next queued one
    return;
  }
}

// The port's listener goes, unless the push registry watches it: a closed
// port claims nothing more, and the message it held goes back to the store.
void OPL_wma_closeReceiver(int32_t port, int32_t flags) {
  (void)flags;
  std::lock_guard<std::mutex> held(listLock);
  for (SmsListener** link = &listeners; *link != nullptr; link = &(*link)->next) {
    SmsListener* l = *link;
    if (l->port != port || (l->flags & kPushOwned) != 0) continue;
    *link = l->next;
    freeRecords(l);
    delete l;
    return;
  }
}

// The push registry's own listener of the port goes; an application's
// listener of the same port stays with its connection.
void OPL_wma_removeListener(int32_t port) {
  std::lock_guard<std::mutex> held(listLock);
  for (SmsListener** link = &listeners; *link != nullptr; link = &(*link)->next) {
    SmsListener* l = *link;
    if (l->port != port || (l->flags & kPushOwned) == 0) continue;
    *link = l->next;
    freeRecords(l);
    delete l;
    return;
  }
}

extern "C" void OPL_wma_resetListeners() {
  forgetMessageStore();  // the next run may have another home
  if (!listUsed) return;
  platform::SmsInboxWatcher::stop();
  inboxWatched.store(false, std::memory_order_release);
  std::lock_guard<std::mutex> held(listLock);
  forgetPendingWait();
  SmsListener** link = &listeners;
  while (SmsListener* l = *link) {
    if ((l->flags & kPushOwned) != 0) {
      if (l->pushEntry != nullptr) pushMarkPending(l->pushEntry);
      l->pushEntry = nullptr;
      link = &l->next;
      continue;
    }
    *link = l->next;
    freeRecords(l);
    delete l;
  }
  if (handedOut != nullptr) OPL_wma_freeMessage(handedOut);
  handedOut = nullptr;
  // What Java held and nobody received is read again by the next run.
  for (const auto& held : inJava) claimed.erase(held.second);
  inJava.clear();
  listUsed = listeners != nullptr;
}

SmsMessageRecord* OPL_wma_pollMessages(int32_t port) {
  if (listenerOf(port) == nullptr) return nullptr;
  if (pollStore()) completePendingWait();
  SmsListener* listener = listenerOf(port);
  return listener != nullptr ? listener->messages : nullptr;
}

// The push registry's take: the port's listener claims the store's messages
// for it one after the other and hands each over. Their files stay in the
// store until an application has received them: the registry's queue lives
// only as long as the process.
SmsMessageRecord* OPL_wma_takeMessages(int32_t port) {
  constexpr int32_t kMostAtOnce = 64;  // one call reads a bounded part of a full inbox
  SmsListener* listener = listenerOf(port);
  if (listener == nullptr) return nullptr;
  SmsMessageRecord* taken = nullptr;
  SmsMessageRecord** tail = &taken;
  for (int32_t i = 0; i < kMostAtOnce; i++) {
    if (listener->messages == nullptr && pollStore()) completePendingWait();
    SmsMessageRecord* record = listener->messages;
    if (record == nullptr) break;
    listener->messages = record->next;
    record->next = nullptr;
    *tail = record;
    tail = &record->next;
  }
  return taken;
}

int32_t OPL_wma_receive(AsyncCallRecord* caller, const SmsMessageRecord** message) {
  if (handedOut == nullptr) {
    inboxChanged.store(false, std::memory_order_release);
    pollStore();
    handedOut = takeNext();
    if (handedOut != nullptr) handedOut->receipt = ++lastReceipt;
  }
  if (handedOut != nullptr) {
    *message = handedOut;
    return 1;
  }
  park(caller);
  return kAsyncPending;
}

void OPL_wma_messageDelivered(const SmsMessageRecord* message) {
  if (message == nullptr || message != handedOut) return;
  if (!handedOut->storeName.empty()) {
    inJava[handedOut->receipt] = handedOut->storeName;
    handedOut->storeName.clear();  // still claimed, now under its receipt
  }
  OPL_wma_freeMessage(handedOut);
  handedOut = nullptr;
}

void OPL_wma_acknowledge(int32_t receipt) {
  auto held = inJava.find(receipt);
  if (held == inJava.end()) return;
  takeFromStore(held->second);
  claimed.erase(held->second);
  inJava.erase(held);
}

const char* OPL_wma_messageBody(const SmsMessageRecord* message) { return message->address; }

void OPL_wma_freeMessage(SmsMessageRecord* message) {
  if (message == nullptr) return;
  if (!message->storeName.empty()) claimed.erase(message->storeName);
  delete[] message->body;
  delete message;
}

void OPL_wma_dropMessage(SmsMessageRecord* message) {
  if (message == nullptr) return;
  takeFromStore(message->storeName);
  OPL_wma_freeMessage(message);
}

void OPL_wma_wakeReceiver() { completePendingWait(); }
