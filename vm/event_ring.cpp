/*
 * Carries variable-length records from native threads to Java listeners through rings of 32-bit
 * words, kept in a list by priority. Vylo_postEvent sizes a record, writes it past the committed
 * index, publishes it in one store and wakes the VM. Vylo_dispatchEvents walks the rings, has
 * Vylo_readEvent turn each record into Java objects and calls the installed drain object with
 * them. Posters of one ring exclude each other by its mutex, a separate lock guards the list, and
 * reader and writer meet through the read and committed indices.
 */
#include "vm/event_ring.h"

#include <cstdarg>
#include <cstdlib>
#include <new>
#include <vector>

#include "vm/heap.h"
#include "vm/java_call.h"
#include "vm/java_string.h"
#include "vm/native_call_state.h"
#include "vm/type_check.h"
#include "vm/upcalls.h"

extern "C" void OPL_os_wakeVM();

namespace vylo {

uint32_t EventRings::droppedInDrain_ = 0;

namespace {

// The rings by priority, lowest number first. The lock guards the links:
// owners open and close rings on their own threads.
NativeEventRing* rings = nullptr;
std::mutex listLock;

// Equals the tag of a one-element array (-1 - 1), so readItem turns a lone int into an int[1].
constexpr int32_t kIntItem = -2;

// Fills the working index forward; a block goes in only when it fits whole.
class RingWriter {
 public:
  explicit RingWriter(NativeEventRing* ring)
      : ring_(ring), read_(ring->read.load(std::memory_order_acquire)) {
    // Starts at the last published end; posters hold the ring's mutex, so no other writer moves
    // it.
    ring_->working = ring_->committed.load(std::memory_order_relaxed);
  }

  int32_t freeWords() const {
    int32_t write = ring_->working;
    // One word stays free, since equal indices mean empty. With capacity 16, write 10 and read 4:
    // 16 - 10 + 4 - 1 = 9 words; with write 2 and read 10: 10 - 2 - 1 = 7.
    return write >= read_ ? ring_->capacity - write + read_ - 1 : read_ - write - 1;
  }
  bool room(int32_t words) const { return words <= freeWords(); }
  void put(uint32_t word) {
    ring_->data[ring_->working] = word;
    if (++ring_->working == ring_->capacity) ring_->working = 0;
  }
  bool word(uint32_t value) {
    if (!room(1)) return false;
    put(value);
    return true;
  }
  // n characters, two per word, the first in the low half.
  template <typename Char>
  bool chars(const Char* text, int32_t n) {
    // The tag is n + 1, so text has a positive tag even when empty, while array tags are negative.
    // Three characters give tag 4 and two words, the last high half 0.
    if (!word(static_cast<uint32_t>(n + 1)) || !room((n + 1) / 2)) return false;
    for (int32_t i = 0; i < n; i += 2) {
      uint32_t low = static_cast<uint16_t>(text[i]);
      uint32_t high = i + 1 < n ? static_cast<uint16_t>(text[i + 1]) : 0;
      put(low | high << 16);
    }
    return true;
  }

 private:
  NativeEventRing* ring_;
  int32_t read_;  // the reader may move on meanwhile: that only frees more
};

bool writeItems(RingWriter& w, uint32_t* count, const char* format, va_list args) {
  for (const char* f = format; f != nullptr && *f != 0; f++) {
    switch (*f) {
      case 'i': {
        int32_t value = va_arg(args, int32_t);
        if (!w.word(static_cast<uint32_t>(kIntItem)) || !w.word(static_cast<uint32_t>(value))) return false;
        break;
      }
      case 'I': {
        const int32_t* values = va_arg(args, const int32_t*);
        int32_t n = va_arg(args, int32_t);
        // An array's tag is -1 - n: -1 for an empty one, -4 for three elements.
        if (n < 0 || !w.word(static_cast<uint32_t>(-1 - n)) || !w.room(n)) return false;
        for (int32_t i = 0; i < n; i++) w.put(static_cast<uint32_t>(values[i]));
        break;
      }
      case 's': {
        const uint16_t* text = va_arg(args, const uint16_t*);
        int32_t n = va_arg(args, int32_t);
        if (n < 0 || !w.chars(text, n)) return false;
        break;
      }
      case 'a': {
        const char* text = va_arg(args, const char*);
        int32_t n = 0;
        while (text != nullptr && text[n] != 0) n++;
        // Read as unsigned, so a byte such as 0xe9 becomes the character 0x00e9 and is not
        // sign-extended.
        if (!w.chars(reinterpret_cast<const unsigned char*>(text), n)) return false;
        break;
      }
      default:
        // Takes no argument and adds nothing to the item count; recordWords skips the same
        // letters.
        continue;  // other letters are skipped
    }
    ++*count;
  }
  return true;
}

// The words a record of that format takes, or -1 for a negative count.
int32_t recordWords(const char* format, va_list args) {
  // The item count, a, channel and code come first. The format "is" with three characters takes 4
  // + 2 + 1 + 2 = 9 words. Arguments must be taken with the same types and order as in writeItems.
  int32_t words = 4;
  for (const char* f = format; f != nullptr && *f != 0; f++) {
    int32_t n = 0;
    switch (*f) {
      case 'i':
        va_arg(args, int32_t);
        words += 2;
        continue;
      case 'I':
        va_arg(args, const int32_t*);
        n = va_arg(args, int32_t);
        if (n < 0) return -1;
        words += 1 + n;
        continue;
      case 's':
        va_arg(args, const uint16_t*);
        n = va_arg(args, int32_t);
        break;
      case 'a': {
        const char* text = va_arg(args, const char*);
        while (text != nullptr && text[n] != 0) n++;
        break;
      }
      default:
        continue;
    }
    if (n < 0) return -1;
    words += 1 + (n + 1) / 2;
  }
  return words;
}

// One item as a Java object, or null when the heap is full.
ObjectHeader* readItem(RingReader& reader) {
  int32_t tag = reader.next();
  if (tag < 0) {
    int32_t n = tag == kIntItem ? 1 : -1 - tag;
    ArrayObject* ints = Heap::newArrayOrNull(n, KnownClass::IntArray);
    if (ints == nullptr) return nullptr;
    // The array needs no root here, as filling it allocates nothing.
    for (int32_t i = 0; i < n; i++) arrayData<int32_t>(ints)[i] = reader.next();
    return &ints->header;
  }
  int32_t n = tag > 0 ? tag - 1 : 0;
  // The extra element takes the high half of the last word when n is odd: for n = 3, i = 2 writes
  // text[3].
  std::vector<uint16_t> text(static_cast<size_t>(n) + 1);
  for (int32_t i = 0; i < n; i += 2) {
    uint32_t word = static_cast<uint32_t>(reader.next());
    text[i] = static_cast<uint16_t>(word);
    text[i + 1] = static_cast<uint16_t>(word >> 16);
  }
  StringObject* s = JavaString::fromUtf16OrNull(text.data(), n);
  return s == nullptr ? nullptr : &s->header;
}

// The drain's Java side: NativeEventDrain's one method on the installed object.
ObjectHeader* drain = nullptr;

CodeAddress drainEntry() {
  // The result is 0 while no drain is installed, its interface is not linked or the object has no
  // table for it.
  if (drain == nullptr) return 0;
  ClassDescriptor* iface = Upcall::findLinkedClass("com.vylo.vm.NativeEventDrain");
  InterfaceTable* table = iface == nullptr ? nullptr : TypeCheck::interfaceTable(drain, iface);
  return table == nullptr ? 0 : table->methods[0];
}

NativeEventRing* nextRing(NativeEventRing* ring) {
  std::lock_guard<std::mutex> guard(listLock);
  return ring->next;
}

}  // namespace

RingReader::RingReader(NativeEventRing* ring)
    : ring_(ring), end_(ring->committed.load(std::memory_order_acquire)) {
  ring_->cursor = ring_->read.load(std::memory_order_relaxed);
}

int32_t RingReader::next() {
  int32_t word = static_cast<int32_t>(ring_->data[ring_->cursor]);
  if (++ring_->cursor == ring_->capacity) ring_->cursor = 0;
  return word;
}

void EventRings::installDrain(ObjectHeader* object) { drain = object; }

void EventRings::visitRoots(Heap::RootVisitor visit, void* context) {
  if (drain != nullptr) visit(&drain, context);
}

NativeEventRing* EventRings::first() {
  std::lock_guard<std::mutex> guard(listLock);
  return rings;
}

}  // namespace vylo

using namespace vylo;

NativeEventRing* Vylo_createEventQueue(int32_t capacity, int32_t priority) {
  // One word always stays free, so a smaller ring could hold nothing.
  if (capacity < 2) return nullptr;
  size_t bytes = offsetof(NativeEventRing, data) + sizeof(uint32_t) * static_cast<size_t>(capacity);
  void* block = std::malloc(bytes);
  if (block == nullptr) return nullptr;
  auto* ring = new (block) NativeEventRing();
  ring->priority = priority;
  ring->read.store(0);
  ring->committed.store(0);
  ring->capacity = capacity;
  ring->working = -1;
  ring->cursor = -1;
  std::lock_guard<std::mutex> guard(listLock);
  // Stops at the first ring whose priority is not lower, so a new ring goes ahead of older ones
  // with the same priority.
  NativeEventRing** link = &rings;
  while (*link != nullptr && (*link)->priority < priority) link = &(*link)->next;
  ring->next = *link;
  *link = ring;
  return ring;
}

void Vylo_freeEventQueue(NativeEventRing* ring) {
  if (ring == nullptr) return;
  {
    std::lock_guard<std::mutex> guard(listLock);
    for (NativeEventRing** link = &rings; *link != nullptr; link = &(*link)->next) {
      if (*link == ring) {
        *link = ring->next;
        break;
      }
    }
  }
  // Unlinked first, so a walk that starts later does not reach the ring. Placement new on a malloc
  // block needs the destructor and free called separately.
  ring->~NativeEventRing();
  std::free(ring);
}

int32_t Vylo_postEvent(NativeEventRing* ring, int32_t a, int32_t channel, int32_t code, const char* format, ...) {
  if (ring == nullptr) return 0;
  std::lock_guard<std::mutex> guard(ring->posters);
  RingWriter w(ring);
  va_list args;
  va_start(args, format);
  // Sizing uses up an argument list, so it gets its own copy.
  va_list sizing;
  va_copy(sizing, args);
  int32_t words = recordWords(format, sizing);
  va_end(sizing);
  // Sized first, so a record that does not fit leaves even the free words as they were.
  uint32_t* count = &ring->data[ring->working];
  bool fits = words > 0 && w.room(words) && w.word(0) && w.word(static_cast<uint32_t>(a)) &&
              w.word(static_cast<uint32_t>(channel)) && w.word(static_cast<uint32_t>(code)) &&
              writeItems(w, count, format, args);
  va_end(args);
  // The whole record becomes visible in this one store; without it the words written remain free
  // space for the next post.
  if (fits) ring->committed.store(ring->working, std::memory_order_release);
  ring->working = -1;
  if (!fits) return 0;
  OPL_os_wakeVM();
  return 1;
}

bool Vylo_readEvent(NativeEventRing* ring, NativeEventRecord* out) {
  RingReader reader(ring);
  int32_t count = reader.next();
  out->a = reader.next();
  out->channel = reader.next();
  out->code = reader.next();
  out->payload = nullptr;
  ObjectHeader* payload = nullptr;
  bool ok = true;
  if (count == 1) {
    payload = readItem(reader);
    ok = payload != nullptr;
  } else if (count > 1) {
    ArrayObject* items = Heap::newArrayOrNull(count, KnownClass::ObjectArray);
    uint32_t* top = NativeCalls::top();
    NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&items));  // moved by the items' allocations
    for (int32_t i = 0; ok && items != nullptr && i < count; i++) {
      ObjectHeader* item = readItem(reader);
      ok = item != nullptr;
      if (ok) arrayData<ObjectHeader*>(items)[i] = item;
    }
    NativeCalls::restoreTop(top);
    ok = ok && items != nullptr;
    payload = ok ? &items->header : nullptr;
  }
  // Without commit the read index stays put, so a record that found the heap full can be read
  // again later.
  if (!ok) return false;
  reader.commit();
  out->payload = payload;
  return true;
}

int32_t Vylo_dispatchEvents() {
  CodeAddress dispatch = 0;
  for (NativeEventRing* ring = EventRings::first(); ring != nullptr; ring = nextRing(ring)) {
    // The end taken first bounds the round. The committed index is read
    // again before every record as well: while a listener ran, the ring may
    // have been closed and another opened in its memory, whose records end
    // elsewhere (past them the words are stale and reading them crashes).
    int32_t end = ring->committed.load(std::memory_order_acquire);
    while (true) {
      int32_t read = ring->read.load(std::memory_order_relaxed);
      if (read == end || read == ring->committed.load(std::memory_order_acquire)) break;
      if (dispatch == 0) dispatch = drainEntry();
      NativeEventRecord record;
      if (!Vylo_readEvent(ring, &record)) return 0;
      if (dispatch == 0) continue;  // no dispatcher yet: nobody listens
      // Passes the drain object, channel, code and payload; a is not handed on. Listeners run here
      // without the list lock, so they may open and close rings.
      ObjectHeader* failure = callJava(dispatch, reinterpret_cast<uint32_t>(drain), static_cast<uint32_t>(record.channel),
                                       static_cast<uint32_t>(record.code), reinterpret_cast<uint32_t>(record.payload));
      if (failure != nullptr) EventRings::droppedInDrain_++;  // no Java caller to hand it to
    }
  }
  return 1;
}

bool Vylo_hasPendingEvents() {
  // Held for the whole walk, so a ring cannot be unlinked and freed while its indices are read.
  std::lock_guard<std::mutex> guard(listLock);
  for (NativeEventRing* ring = rings; ring != nullptr; ring = ring->next) {
    if (ring->read.load(std::memory_order_relaxed) != ring->committed.load(std::memory_order_acquire)) return true;
  }
  return false;
}
