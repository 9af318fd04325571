// Natives of java.lang.Object, Class, String, StringBuffer, System,
// Runtime, Throwable and com.vylo.lang's device-identity provider. Compiled code calls them after saving its registers, so they
// may throw; arguments arrive as 32-bit words (a long as low, high).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "classes/class_registry.h"
#include "classes/method_lookup.h"
#include "classes/utf8.h"
#include "host/host_clock.h"
#include "vm/backtrace.h"
#include "vm/rom_code_names.h"
#include "vm/class_init.h"
#include "vm/heap.h"
#include "vm/identity_hash.h"
#include "vm/java_call.h"
#include "vm/mem_ops.h"
#include "vm/monitor.h"
#include "vm/native_call_state.h"
#include "vm/references.h"
#include "vm/string_intern.h"
#include "vm/throw.h"
#include "vm/type_check.h"
#include "vm/upcalls.h"

using namespace vylo;

namespace {

int64_t longOf(uint32_t low, uint32_t high) { return static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low); }

ObjectHeader* nonNull(ObjectHeader* object) {
  if (object == nullptr) Throw::raise(KnownClass::NullPointerException);
  return object;
}

StringObject* newStringOrThrow(const std::string& utf8) {
  StringObject* s = Utf8::toJavaStringOrNull(utf8.c_str(), static_cast<int32_t>(utf8.size()));
  if (s == nullptr) Throw::athrow(Heap::outOfMemoryError());
  return s;
}

std::string utf8Of(const StringObject* s) {
  std::string out;
  Utf8::append(out, stringChars(s), static_cast<size_t>(s->count));
  return out;
}

int elementShift(const ArrayObject* a) { return vtableSizeWord(a->header.vtable) & vt::kShiftMask; }
bool hasReferenceElements(const ArrayObject* a) {
  return (vtableSizeWord(a->header.vtable) & vt::kReferenceElements) != 0;
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------- Object

ClassDescriptor* vylo_native_Object_getClass(ObjectHeader* self) { return self->vtable->klass; }

void vylo_native_Object_notify(ObjectHeader* self) { Monitors::objectNotify(self); }

void vylo_native_Object_notifyAll(ObjectHeader* self) { Monitors::objectNotifyAll(self); }

void vylo_native_Object_waitMicros(ObjectHeader* self, uint32_t low, uint32_t high) {
  Monitors::objectWait(self, longOf(low, high));
}

// ---------------------------------------------------------------- String, StringBuffer

// The String's methods check the indices before they get here.
uint32_t vylo_native_String_at(StringObject* self, int32_t i) { return stringChars(self)[i]; }

// One step of a run of conditional instructions (ARM's divided syntax):
// the host's translator of this code ends its blocks at branches, and a
// jump table is an indirect jump, the dearest of all.
#define VYLO_COPY_CHAR_IF_MORE_THAN(k) \
  "cmp %[n], #" #k "\n\tldrgth ip, [%[f], #2*" #k "]\n\tstrgth ip, [%[t], #2*" #k "]\n\t"
#define VYLO_HASH_CHAR_IF_MORE_THAN(k)                                       \
  "cmp %[n], #" #k "\n\tldrgth %[c], [%[p], #2*" #k "]\n\t"                 \
  "rsbgt %[h], %[h], %[h], lsl #5\n\taddgt %[h], %[h], %[c]\n\t"

// A few characters (a literal's, a separator) go by conditional copies, the
// highest first: right unless the target starts below an overlapping
// source. The library's copy has more branches to pass first.
void vylo_native_String_copyChars(StringObject* src, int32_t srcFirst, ArrayObject* dst, int32_t dstFirst,
                                  int32_t count) {
  const uint16_t* from = stringChars(src) + srcFirst;
  uint16_t* to = arrayData<uint16_t>(dst) + dstFirst;
  if (static_cast<uint32_t>(count) - 1 >= 8 || (to < from && to + count > from)) {
    if (count > 0) MemOps::copyForward(from, to, 2 * static_cast<uint32_t>(count));
    return;
  }
  asm volatile(VYLO_COPY_CHAR_IF_MORE_THAN(7) VYLO_COPY_CHAR_IF_MORE_THAN(6) VYLO_COPY_CHAR_IF_MORE_THAN(5)
                   VYLO_COPY_CHAR_IF_MORE_THAN(4) VYLO_COPY_CHAR_IF_MORE_THAN(3) VYLO_COPY_CHAR_IF_MORE_THAN(2)
                       VYLO_COPY_CHAR_IF_MORE_THAN(1) "ldrh ip, [%[f]]\n\tstrh ip, [%[t]]"
               :
               : [f] "r"(from), [t] "r"(to), [n] "r"(count)
               : "ip", "cc", "memory");
}

// Java's h = 31 * h + c over the characters: eight a round, then the last
// few by conditional steps.
int32_t vylo_native_String_hashCode(StringObject* self) {
  constexpr uint32_t p2 = 31u * 31u, p3 = p2 * 31u, p4 = p3 * 31u, p5 = p4 * 31u, p6 = p5 * 31u,
                     p7 = p6 * 31u, p8 = p7 * 31u;
  const uint16_t* c = stringChars(self);
  uint32_t n = static_cast<uint32_t>(self->count), h = 0;
  for (; n >= 8; n -= 8, c += 8) {
    h = h * p8 + c[0] * p7 + c[1] * p6 + c[2] * p5 + c[3] * p4 + c[4] * p3 + c[5] * p2 + c[6] * 31u + c[7];
  }
  uint32_t ch;
  asm(VYLO_HASH_CHAR_IF_MORE_THAN(0) VYLO_HASH_CHAR_IF_MORE_THAN(1) VYLO_HASH_CHAR_IF_MORE_THAN(2)
          VYLO_HASH_CHAR_IF_MORE_THAN(3) VYLO_HASH_CHAR_IF_MORE_THAN(4) VYLO_HASH_CHAR_IF_MORE_THAN(5)
              VYLO_HASH_CHAR_IF_MORE_THAN(6)
      : [h] "+r"(h), [c] "=&r"(ch)
      : [p] "r"(c), [n] "r"(n)
      : "cc", "memory");
  return static_cast<int32_t>(h);
}

#undef VYLO_COPY_CHAR_IF_MORE_THAN
#undef VYLO_HASH_CHAR_IF_MORE_THAN

StringObject* vylo_native_String_intern(StringObject* self) {
  StringObject* interned = StringIntern::lookupInterned(self, true);
  if (interned == nullptr) Throw::athrow(Heap::outOfMemoryError());
  return interned;
}

// A 0 after the last byte, so the bytes also read as a C string, but only
// inside the array's own last granule: when the data ends on a granule
// boundary the next byte is another object's. Nothing relies on it; natives
// take lengths.
void vylo_native_String_terminate(ArrayObject* bytes) {
  uint32_t end = array::kData + static_cast<uint32_t>(bytes->length);
  if (end % Heap::kGranule != 0) arrayData<uint8_t>(bytes)[bytes->length] = 0;
}

// ---------------------------------------------------------------- Integer

static_assert(offsetof(DecimalDigits, powers) == decimal::kPowers);
static_assert(offsetof(DecimalDigits, pairs) == decimal::kPairs);
extern "C" const DecimalDigits vylo_decimal_digits = {
    {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000},
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899"};

// The decimal text of i, from index start of chars on, two digits a round;
// returns the index after it. Its length comes first, from the bit length
// (log10 2 ~ 1233 / 4096). A leaf: its callers in the library make the room;
// a range the text does not fit (or no array) changes nothing and returns
// start.
int32_t vylo_native_Integer_writeDecimal(int32_t i, ArrayObject* chars, int32_t start) {
  const char* const kPairs = vylo_decimal_digits.pairs;
  const uint32_t* const kPowers = vylo_decimal_digits.powers;
  uint32_t u = i < 0 ? 0u - static_cast<uint32_t>(i) : static_cast<uint32_t>(i);
  uint32_t t = ((32 - static_cast<uint32_t>(__builtin_clz(u | 1))) * 1233) >> 12;
  int32_t n = static_cast<int32_t>(t + 1 - ((u | 1) < kPowers[t] ? 1 : 0)) + (i < 0 ? 1 : 0);
  // One compare for both ends: a negative start reads as a large one.
  if (chars == nullptr ||
      uint64_t{static_cast<uint32_t>(start)} + static_cast<uint32_t>(n) > static_cast<uint32_t>(chars->length)) {
    return start;
  }
  uint16_t* text = arrayData<uint16_t>(chars) + start;
  uint16_t* out = text + n;
  while (u >= 100) {
    uint32_t q = u / 100, r = 2 * (u - q * 100);
    *--out = static_cast<uint16_t>(kPairs[r + 1]);
    *--out = static_cast<uint16_t>(kPairs[r]);
    u = q;
  }
  // The last one or two digits, and the sign, by conditional stores rather
  // than branches.
  const char* pair = kPairs + 2 * u;
  out[-1] = static_cast<uint16_t>(pair[1]);
  if (u >= 10) out[-2] = static_cast<uint16_t>(pair[0]);
  if (i < 0) text[0] = '-';
  return start + n;
}

void vylo_native_StringBuffer_truncate(ArrayObject* array, int32_t length) { Heap::truncateArray(array, length); }

// ---------------------------------------------------------------- System

// The host's smoothed clock: small corrections of the system time do not
// make Java time jump.
int64_t vylo_native_System_currentTimeMillis() { return OPL_os_currentTimeMillis(); }

int32_t vylo_native_System_identityHashCode(ObjectHeader* object) {
  return object == nullptr ? 0 : IdentityHash::of(object);
}

void vylo_native_System_gc() { Heap::runCollector(); }

// ---------------------------------------------------------------- Runtime

// Both fit 32 bits; Java widens them to long.
int32_t vylo_native_Runtime_freeBytes() { return static_cast<int32_t>(Heap::freeMemory()); }

int32_t vylo_native_Runtime_totalBytes() { return static_cast<int32_t>(Heap::totalMemory()); }

// ---------------------------------------------------------------- java.lang.ref

void vylo_native_Reference_enlist(ObjectHeader* self) { References::enlist(self); }

// Same element kind: one move (overlap allowed). Reference elements into an
// array whose element class does not take every source element: one by one,
// ArrayStoreException at the first that does not fit.
void vylo_native_System_arraycopy(ObjectHeader* src, int32_t srcPos, ObjectHeader* dst, int32_t dstPos,
                                  int32_t length) {
  nonNull(src);
  nonNull(dst);
  if (!Heap::isArray(src) || !Heap::isArray(dst)) Throw::raise(KnownClass::ArrayStoreException);
  auto* from = reinterpret_cast<ArrayObject*>(src);
  auto* to = reinterpret_cast<ArrayObject*>(dst);
  bool references = hasReferenceElements(from);
  if (references != hasReferenceElements(to) || (!references && elementShift(from) != elementShift(to)) ||
      (!references && from->header.vtable != to->header.vtable)) {
    Throw::raise(KnownClass::ArrayStoreException);
  }
  if (length < 0 || srcPos < 0 || dstPos < 0 || srcPos > from->length - length || dstPos > to->length - length) {
    Throw::raise(KnownClass::ArrayIndexOutOfBoundsException);
  }
  if (length == 0) return;
  int shift = elementShift(from);
  const uint8_t* source = arrayData<uint8_t>(from) + (static_cast<uint32_t>(srcPos) << shift);
  uint8_t* destination = arrayData<uint8_t>(to) + (static_cast<uint32_t>(dstPos) << shift);
  uint32_t bytes = static_cast<uint32_t>(length) << shift;
  const ClassDescriptor* target = to->header.vtable->klass->superclass;
  if (!references || TypeCheck::isAssignableFrom(to->header.vtable->klass, from->header.vtable->klass)) {
    if (destination <= source) {
      MemOps::copyForward(source, destination, bytes);
    } else {
      MemOps::copyBackward(source, destination, bytes);
    }
    return;
  }
  ObjectHeader* const* in = arrayData<ObjectHeader*>(from) + srcPos;
  ObjectHeader** out = arrayData<ObjectHeader*>(to) + dstPos;
  for (int32_t i = 0; i < length; i++) {
    ObjectHeader* element = in[i];
    if (element != nullptr && !TypeCheck::instanceOf(element, target)) Throw::raise(KnownClass::ArrayStoreException);
    out[i] = element;
  }
}

// ---------------------------------------------------------------- Class

// The registry's linked class of that name, or null (also for primitive
// types and for a class whose loading failed).
ClassDescriptor* vylo_native_Class_findLinked(StringObject* name) {
  nonNull(reinterpret_cast<ObjectHeader*>(name));
  ClassRegistry::Lookup found = ClassRegistry::findLinked(utf8Of(name));
  if (found.cls == nullptr || (found.cls->flags & cls::kPrimitive) != 0) return nullptr;
  return found.cls;
}

void vylo_native_Class_initialize(ClassDescriptor* cls) { ClassInit::ensureInitialized(cls); }

// A new object of the class, its no-argument constructor run on it; the
// Java side has checked that the class can be instantiated.
ObjectHeader* vylo_native_Class_construct(ClassDescriptor* self) {
  ObjectHeader* object = Heap::newObject(self);
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&object);
  ObjectHeader* exception = callJava(self->constructor, reinterpret_cast<uint32_t>(object));
  NativeCalls::restoreTop(top);
  if (exception != nullptr) Throw::athrow(exception);
  return object;
}

// ---------------------------------------------------------------- Throwable

StringObject* vylo_native_Throwable_frameName(ObjectHeader* self, int32_t i) {
  if (i < 0) return nullptr;
  uint32_t pc = Backtrace::pcAt(self, i);
  if (pc == 0) return nullptr;
  // The image's own methods by its table of code names, a suite's by the
  // method tables of its classes.
  std::optional<std::string> name = RomCodeNames::at(pc);
  if (!name) name = MethodLookup::methodNameAt(pc);
  return newStringOrThrow(name ? *name : std::string());
}

// ---------------------------------------------------------------- ImeiPropertyProvider

// This handset's device layer drives only the vibrator: it reports no
// identity, so the "imei" keys have no value.
StringObject* vylo_native_ImeiPropertyProvider_identityOfDevice() { return nullptr; }

}  // extern "C"
