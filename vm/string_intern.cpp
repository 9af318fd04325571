/*
 * Finds and adds interned Strings by hash bucket, searching the ROM table before the run-time one
 * and adding only to the latter. initInternTable has to succeed before lookupInterned can add an
 * entry. Both initInternTable and clear also hand Utf8 the current bucket arrays, so its view
 * changes together with runtime_.
 */
#include "vm/string_intern.h"

#include "classes/utf8.h"
#include "vm/native_call_state.h"
#include "vm/vm_roots.h"

namespace vylo {

ArrayObject* StringIntern::runtime_ = nullptr;

namespace {

StringObject* findIn(const ArrayObject* table, const StringObject* s, uint32_t hash) {
  if (table == nullptr || table->length == 0) return nullptr;
  StringObject* const* heads = arrayData<StringObject*>(table);
  // The mask needs a power-of-two length: with 64 buckets, hash 200 lands in bucket 200 & 63 = 8.
  for (StringObject* e = heads[hash & static_cast<uint32_t>(table->length - 1)]; e != nullptr; e = e->next) {
    if (sameChars(e, s)) return e;
  }
  return nullptr;
}

bool addressMayBeKept(const StringObject* s) { return (s->header.hashAndFlags & obj::kAddressMayBeKept) != 0; }

}  // namespace

bool StringIntern::initInternTable() {
  Heap::pinNextAllocation();
  ArrayObject* table = Heap::newArrayOrNull(kRuntimeBuckets, KnownClass::StringArray);
  if (table == nullptr) return false;
  runtime_ = table;
  ArrayObject* rom = VmRoots::romStringTable();
  Utf8::setInternTables({arrayData<StringObject*>(rom), rom->length}, {arrayData<StringObject*>(table), table->length});
  return true;
}

StringObject* StringIntern::lookupInterned(StringObject* s, bool add) {
  if (s->interned != 0) return s;
  auto hash = static_cast<uint32_t>(stringHash(s));
  StringObject* found = findIn(VmRoots::romStringTable(), s, hash);
  if (found == nullptr) found = findIn(runtime_, s, hash);
  // Without a run-time table, a miss gives null even when add is set.
  if (found != nullptr || !add || runtime_ == nullptr) return found;

  StringObject* entry = s;
  if (!addressMayBeKept(s)) {
    // The argument may move: a pinned copy over the same characters goes in.
    uint32_t* top = NativeCalls::top();
    // The allocation below may move s; as a root, s is updated and its fields can still be read
    // afterwards.
    NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&s));
    Heap::pinNextAllocation();
    entry = reinterpret_cast<StringObject*>(Heap::newObjectOrNull(KnownClasses::get(KnownClass::String)));
    NativeCalls::restoreTop(top);
    if (entry == nullptr) return nullptr;
    entry->value = s->value;
    entry->offset = s->offset;
    entry->count = s->count;
  }
  StringObject** head = arrayData<StringObject*>(runtime_) + (hash & static_cast<uint32_t>(runtime_->length - 1));
  entry->next = *head;
  *head = entry;
  // Marks the entry only: when a copy went in, s stays unmarked, and a later lookup of s searches
  // the tables and returns the copy.
  entry->interned = 1;
  return entry;
}

void StringIntern::clear() {
  runtime_ = nullptr;
  ArrayObject* rom = VmRoots::romStringTable();
  Utf8::setInternTables({arrayData<StringObject*>(rom), rom->length}, {});
}

void StringIntern::visitRoots(Heap::RootVisitor visit, void* context) {
  if (runtime_ != nullptr) visit(reinterpret_cast<ObjectHeader**>(&runtime_), context);
}

}  // namespace vylo
