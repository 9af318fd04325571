/*
 * Lets several asynchronous calls share one platform operation through a linked list of entries.
 * The first call for a name and id becomes the owner of a new entry, and later calls are stored in
 * it as waiters with their wait tags. Vylo_setListenerValue records a result under the name, and
 * Vylo_wakeListeners then finds the entry by that value and id, completes its waiters and frees
 * it.
 */
#include "vm/listener_waits.h"

#include <cstdlib>
#include <cstring>

using namespace vylo;

namespace {
constexpr int32_t kGrowth = 10;

bool sameName(const ListenerEntry* e, const uint16_t* name, int32_t length) {
  // An empty name is stored as null, so the length is tested first to keep null away from memcmp.
  return e->nameLength == length && (length == 0 || std::memcmp(e->name, name, length * sizeof(uint16_t)) == 0);
}

bool addWaiter(ListenerEntry* e, AsyncCallRecord* record) {
  if (e->count == e->capacity) {
    // Both arrays grow by 10 slots, and capacity is raised only once both have succeeded, so it
    // never exceeds the smaller one.
    int32_t capacity = e->capacity + kGrowth;
    auto* grown = static_cast<AsyncCallRecord**>(std::realloc(e->waiters, capacity * sizeof(AsyncCallRecord*)));
    if (grown == nullptr) return false;
    e->waiters = grown;
    auto* tags = static_cast<uint32_t*>(std::realloc(e->waiterTags, capacity * sizeof(uint32_t)));
    if (tags == nullptr) return false;  // the grown waiters array is kept; the capacity stays
    e->waiterTags = tags;
    e->capacity = capacity;
  }
  e->waiterTags[e->count] = Vylo_waitTag(record);
  e->waiters[e->count++] = record;
  return true;
}

ListenerEntry* newEntry(const uint16_t* name, int32_t length, int32_t id, AsyncCallRecord* owner) {
  auto* e = static_cast<ListenerEntry*>(std::calloc(1, sizeof(ListenerEntry)));
  if (e == nullptr) return nullptr;
  e->waiters = static_cast<AsyncCallRecord**>(std::malloc(kGrowth * sizeof(AsyncCallRecord*)));
  e->waiterTags = static_cast<uint32_t*>(std::malloc(kGrowth * sizeof(uint32_t)));
  if (length > 0) e->name = static_cast<uint16_t*>(std::malloc(length * sizeof(uint16_t)));
  // One exit serves each partial failure, since calloc left the pointers null and free accepts
  // null.
  if (e->waiters == nullptr || e->waiterTags == nullptr || (length > 0 && e->name == nullptr)) {
    std::free(e->waiters);
    std::free(e->waiterTags);
    std::free(e->name);
    std::free(e);
    return nullptr;
  }
  if (length > 0) std::memcpy(e->name, name, length * sizeof(uint16_t));
  e->nameLength = length;
  e->id = id;
  e->owner = owner;
  e->capacity = kGrowth;
  return e;
}
}  // namespace

int32_t Vylo_addListenerWait(ListenerEntry** head, const uint16_t* name, int32_t length, int32_t id) {
  if (length < 0) length = 0;
  AsyncCallRecord* record = Vylo_currentAsyncRecord();
  for (ListenerEntry* e = *head; e != nullptr; e = e->next) {
    if (e->id != id || !sameName(e, name, length)) continue;
    // The owner asking again gets the same answer as the first time and is not added to its own
    // waiters.
    if (e->owner == record) return listener_result::kCreated;
    return addWaiter(e, record) ? listener_result::kJoined : listener_result::kNoMemory;
  }
  ListenerEntry* e = newEntry(name, length, id, record);
  if (e == nullptr) return listener_result::kNoMemory;
  e->next = *head;
  *head = e;
  return listener_result::kCreated;
}

void Vylo_setListenerValue(ListenerEntry** head, const uint16_t* name, int32_t length, int32_t value) {
  if (length < 0) length = 0;
  for (ListenerEntry* e = *head; e != nullptr; e = e->next) {
    if (sameName(e, name, length)) {
      e->value = value;
      return;
    }
  }
}

void Vylo_wakeListeners(ListenerEntry** head, int32_t value, int32_t id) {
  // Walking the address of each link lets the head and a middle entry be unlinked the same way.
  for (ListenerEntry** link = head; *link != nullptr; link = &(*link)->next) {
    ListenerEntry* e = *link;
    if (e->value != value || e->id != id) continue;
    *link = e->next;
    for (int32_t i = 0; i < e->count; i++) Vylo_completeTaggedWait(e->waiters[i], e->waiterTags[i]);
    std::free(e->name);
    std::free(e->waiters);
    std::free(e->waiterTags);
    std::free(e);
    return;
  }
}
