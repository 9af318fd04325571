/*
 * Lets native C code make arrays and strings, copy strings out as modified UTF-8 or Latin-1, throw
 * exceptions and ask about classes. The entry points are thin: they settle null and range cases,
 * then hand over to Heap, JavaString, Utf8, TypeCheck, ClassRegistry or Throw. The string makers
 * come in pairs, where the OrNull form reports failure as null and the plain form passes the same
 * result through orOutOfMemory. Throwing by class name goes through throwNamed, which does nothing
 * when the class is not linked.
 */
#include "vm/upcalls.h"

#include <cstring>
#include <string>

#include "classes/class_registry.h"
#include "classes/utf8.h"
#include "vm/heap.h"
#include "vm/java_string.h"
#include "vm/mem_ops.h"
#include "vm/native_call_state.h"
#include "vm/throw.h"
#include "vm/type_check.h"
#include "vm/vm_start.h"

namespace vylo {

bool Upcall::inCleanup_ = false;

namespace {

// Throw kinds of the upcalls.
#define VYLO_UPCALL_THROW_KINDS(X)          \
  X(0, NullPointerException)                \
  X(1, ArrayIndexOutOfBoundsException)      \
  X(16, StringIndexOutOfBoundsException)    \
  X(17, IllegalArgumentException)           \
  X(19, IOException)                        \
  X(20, IndexOutOfBoundsException)
// Kept out of the list because this kind throws an object that already exists, while the listed
// kinds are raised by class.
constexpr int kThrowOutOfMemory = 18;

// Subtracting instead of adding start and count keeps a huge count from overflowing. With 10
// characters, start 8 and count 3 fail because 8 > 7, while start 10 and count 0 pass as an empty
// range.
bool validRange(const StringObject* s, int32_t start, int32_t count) {
  return s != nullptr && start >= 0 && count >= 0 && start <= s->count - count;
}

// Makes an instance of a class found by a C name and throws it, its message
// set; returns when the class is unknown.
void throwNamed(const char* className, ObjectHeader* message) {
  // The message is rooted before the exception is made, so that a collection during that
  // allocation still finds it. The saved top is put back only on the path that returns.
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&message);
  ClassDescriptor* cls = Upcall::findLinkedClass(className);
  if (cls == nullptr) {
    NativeCalls::restoreTop(top);
    return;
  }
  ObjectHeader* exception = Throw::makeWithMessage(cls, message);
  Throw::throwWithTrace(exception);
}

// Reads every null as a failed allocation, so callers must deal with null or negative arguments
// before they come here.
StringObject* orOutOfMemory(StringObject* s) {
  if (s == nullptr) Throw::athrow(Heap::outOfMemoryError());
  return s;
}

}  // namespace

ClassDescriptor* Upcall::findLinkedClass(const char* className) {
  if (className == nullptr) return nullptr;
  // Works on a copy, as the caller's name is const. Replacing single bytes cannot damage a longer
  // character, because the bytes of a multi-byte sequence are all 0x80 or above. The name
  // java/lang/String becomes java.lang.String.
  std::string name(className);
  for (char& c : name) {
    if (c == '/') c = '.';
  }
  return ClassRegistry::findLinked(name).cls;
}

// A bad range, which includes a null string, gives -1 and leaves an empty C string when there is a
// buffer. The range is checked before the size query, so a query can answer -1 too.
int32_t Upcall::toUtf8(const StringObject* s, int32_t start, int32_t count, char* buffer, int32_t size) {
  if (!validRange(s, start, count)) {
    if (buffer != nullptr && size > 0) buffer[0] = 0;
    return -1;
  }
  const uint16_t* chars = stringChars(s) + start;
  if (buffer == nullptr || size <= 0) {
    // Starts at 1 for the NUL. The characters U+0041 and U+00E9 take 1 and 2 bytes, so the answer
    // is 4.
    int32_t needed = 1;
    for (int32_t i = 0; i < count; i++) needed += Utf8::encodedLength(chars[i]);
    return needed;
  }
  int32_t written = 0;
  for (int32_t i = 0; i < count; i++) {
    // Every character must leave room for the NUL.
    if (written + Utf8::encodedLength(chars[i]) + 1 > size) {
      // The buffer keeps the whole characters that fitted. For U+0041, U+00E9, U+20AC and size 4,
      // the first two fill 3 bytes, the third would need 3 + 3 + 1 = 7, and the NUL goes to index
      // 3.
      buffer[written] = 0;
      return -1;
    }
    written += Utf8::encode(chars[i], buffer + written);
  }
  buffer[written] = 0;
  return written + 1;
}

int32_t Upcall::toLatin1(const StringObject* s, int32_t start, int32_t count, char* buffer, int32_t size) {
  if (!validRange(s, start, count)) {
    if (buffer != nullptr && size > 0) buffer[0] = 0;
    return -1;
  }
  if (buffer == nullptr || size <= 0) return count + 1;
  // One byte is held back for the NUL. With count 5 and size 4, three characters and the NUL are
  // written and the result is -1; with size 6 all five fit and the result is 6.
  bool cut = count + 1 > size;
  int32_t n = cut ? size - 1 : count;
  const uint16_t* chars = stringChars(s) + start;
  // Character 0 also becomes "?", since a zero byte would end the C string early.
  for (int32_t i = 0; i < n; i++) buffer[i] = chars[i] >= 1 && chars[i] <= 255 ? static_cast<char>(chars[i]) : '?';
  buffer[n] = 0;
  return cut ? -1 : count + 1;
}

}  // namespace vylo

using namespace vylo;

// ---------------------------------------------------------------- allocation

VyloArray Vylo_NewBooleanArray(int32_t n) { return Heap::newArrayOrNull(n, KnownClass::BooleanArray); }
VyloArray Vylo_NewByteArray(int32_t n) { return Heap::newArrayOrNull(n, KnownClass::ByteArray); }
VyloArray Vylo_NewCharArray(int32_t n) { return Heap::newArrayOrNull(n, KnownClass::CharArray); }
VyloArray Vylo_NewShortArray(int32_t n) { return Heap::newArrayOrNull(n, KnownClass::ShortArray); }
VyloArray Vylo_NewIntArray(int32_t n) { return Heap::newArrayOrNull(n, KnownClass::IntArray); }
VyloArray Vylo_NewLongArray(int32_t n) { return Heap::newArrayOrNull(n, KnownClass::LongArray); }
VyloArray Vylo_NewObjectArray(int32_t n) { return Heap::newArrayOrNull(n, KnownClass::ObjectArray); }
VyloObject Vylo_NewObject(VyloClass cls) { return Heap::newObject(cls); }

// ---------------------------------------------------------------- strings

VyloString Vylo_NewStringCharsOrNull(const uint16_t* chars, int32_t count) {
  if (chars == nullptr || count < 0) return nullptr;
  return JavaString::fromUtf16OrNull(chars, count);
}

VyloString Vylo_NewStringChars(const uint16_t* chars, int32_t count) {
  // With bad arguments raised here, a null from the maker can be read as a lack of memory.
  if (chars == nullptr) Throw::raise(KnownClass::NullPointerException);
  if (count < 0) Throw::raise(KnownClass::NegativeArraySizeException);
  return orOutOfMemory(JavaString::fromUtf16OrNull(chars, count));
}

VyloString Vylo_NewStringUTFOrNull(const char* utf8) { return Utf8::toJavaStringOrNull(utf8); }

VyloString Vylo_NewStringUTF(const char* utf8) {
  // The maker answers null for null bytes as well, so without this test a null argument would be
  // thrown as OutOfMemoryError.
  if (utf8 == nullptr) return nullptr;
  return orOutOfMemory(Utf8::toJavaStringOrNull(utf8));
}

VyloString Vylo_NewStringUTFLenOrNull(const char* utf8, int32_t bytes) {
  // A negative length means that the text ends at its NUL. With a length of 0 or more just that
  // many bytes are read, and a zero byte among them becomes a character.
  return Utf8::toJavaStringOrNull(utf8, bytes < 0 ? -1 : bytes);
}

VyloString Vylo_NewStringUTFLen(const char* utf8, int32_t bytes) {
  if (utf8 == nullptr) return nullptr;
  return orOutOfMemory(Utf8::toJavaStringOrNull(utf8, bytes < 0 ? -1 : bytes));
}

VyloString Vylo_NewStringOfLengthOrNull(int32_t n) { return n < 0 ? nullptr : JavaString::ofLengthOrNull(n); }

VyloString Vylo_NewStringOfLength(int32_t n) {
  if (n < 0) Throw::raise(KnownClass::NegativeArraySizeException);
  return orOutOfMemory(JavaString::ofLengthOrNull(n));
}

int32_t Vylo_StringToUTF8(VyloString s, char* buffer, int32_t size) {
  // A null string is passed on with count 0, and the range check then answers -1.
  return Upcall::toUtf8(s, 0, s == nullptr ? 0 : s->count, buffer, size);
}
int32_t Vylo_StringRangeToUTF8(VyloString s, int32_t start, int32_t count, char* buffer, int32_t size) {
  return Upcall::toUtf8(s, start, count, buffer, size);
}
int32_t Vylo_StringToLatin1(VyloString s, char* buffer, int32_t size) {
  return Upcall::toLatin1(s, 0, s == nullptr ? 0 : s->count, buffer, size);
}
int32_t Vylo_StringRangeToLatin1(VyloString s, int32_t start, int32_t count, char* buffer, int32_t size) {
  return Upcall::toLatin1(s, start, count, buffer, size);
}

VyloString Vylo_FindInternedUTF(const char* utf8, int32_t start, int32_t count, int32_t slashToDot) {
  return Utf8::findInterned(utf8, start, count, slashToDot != 0);
}

void Vylo_CopyMemory(const void* source, void* destination, uint32_t n) {
  MemOps::copyForward(source, destination, n);
}

// ---------------------------------------------------------------- throwing

void Vylo_ThrowByKind(int32_t kind) {
  switch (kind) {
// The cases need no break, because raise leaves by unwinding and does not come back.
#define VYLO_UPCALL_KIND_CASE(value, cls) \
  case value:                             \
    Throw::raise(KnownClass::cls);
    VYLO_UPCALL_THROW_KINDS(VYLO_UPCALL_KIND_CASE)
#undef VYLO_UPCALL_KIND_CASE
    case kThrowOutOfMemory:
      Throw::athrow(Heap::outOfMemoryError());
    default:
      VM::fatalError("unknown exception type");
  }
}

void Vylo_ThrowByClassName(const char* className) { throwNamed(className, nullptr); }

void Vylo_ThrowByNameWithMessage(const char* className, VyloString message) {
  throwNamed(className, reinterpret_cast<ObjectHeader*>(message));
}

void Vylo_ThrowNew(const char* className, const char* messageUtf8) {
  // Looking the class up first means that an unknown class returns before a message is allocated.
  if (Upcall::findLinkedClass(className) == nullptr) return;
  StringObject* message = Utf8::toJavaStringOrNull(messageUtf8);
  // A null text is a valid request for no message; only a text that was given but produced no
  // string counts as out of memory.
  if (messageUtf8 != nullptr && message == nullptr) Throw::athrow(Heap::outOfMemoryError());
  throwNamed(className, reinterpret_cast<ObjectHeader*>(message));
}

void Vylo_Throw(VyloObject exception) { Throw::athrow(exception); }

// ---------------------------------------------------------------- classes, memory

int32_t Vylo_IsAssignableFrom(VyloClass target, VyloClass from) {
  return TypeCheck::isAssignableFrom(target, from) ? 1 : 0;
}

int32_t Vylo_IsInstance(VyloClass cls, VyloObject object) { return TypeCheck::instanceOf(object, cls) ? 1 : 0; }

VyloClass Vylo_FindLinkedClass(VyloString name) {
  if (name == nullptr) return nullptr;
  std::string utf8;
  // The name is looked up as it stands, with no change of slashes to dots, so it needs the dotted
  // form that Upcall::findLinkedClass produces for itself.
  Utf8::append(utf8, stringChars(name), static_cast<size_t>(name->count));
  return ClassRegistry::findLinked(utf8).cls;
}

void Vylo_ReclaimMemory(int32_t mode) {
  // Cleanup calls run during a collection, so a request made from one would start another
  // collection inside it. Modes other than 0 and 1 have no effect.
  if (Upcall::inCleanup()) return;
  if (mode == 0) Heap::runCollector();
  if (mode == 1) Heap::gc(100);
}

int32_t Vylo_ReturnZero1(uint32_t) { return 0; }
int32_t Vylo_ReturnZero2(uint32_t, uint32_t, uint32_t) { return 0; }
int32_t Vylo_ReturnZero3(uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }
