/*
 * Builds a String in two allocations, the char array and then the object over it, and fills in the
 * characters last. Failure of either allocation gives null.
 */
#include "vm/java_string.h"

#include <cstring>

#include "vm/heap.h"
#include "vm/native_call_state.h"

namespace vylo {

StringObject* JavaString::sharingOrNull(ArrayObject* chars, int32_t count) {
  uint32_t* top = NativeCalls::top();
  // Allocating the String may move the array, so the local itself is registered as a root and read
  // again afterwards.
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&chars));
  auto* s = reinterpret_cast<StringObject*>(Heap::newObjectOrNull(KnownClasses::get(KnownClass::String)));
  NativeCalls::restoreTop(top);
  if (s == nullptr) return nullptr;
  s->value = chars;
  s->offset = array::kData;  // characters start right after the array header
  s->count = count;
  return s;
}

StringObject* JavaString::ofLengthOrNull(int32_t n) {
  ArrayObject* chars = Heap::newArrayOrNull(n, KnownClass::CharArray);
  return chars == nullptr ? nullptr : sharingOrNull(chars, n);
}

StringObject* JavaString::fromUtf16OrNull(const uint16_t* chars, int32_t count) {
  StringObject* s = ofLengthOrNull(count);
  // No root protects the source pointer during the allocations, so it must not point into the Java
  // heap.
  if (s != nullptr && count > 0) std::memcpy(mutableChars(s), chars, static_cast<size_t>(count) * 2);
  return s;
}

StringObject* JavaString::fromAsciiOrNull(const char* text) {
  auto n = static_cast<int32_t>(std::strlen(text));
  StringObject* s = ofLengthOrNull(n);
  if (s == nullptr) return nullptr;
  // Taken after the last allocation, so the raw pointer stays valid through the loop.
  uint16_t* out = mutableChars(s);
  for (int32_t i = 0; i < n; i++) out[i] = static_cast<uint8_t>(text[i]);
  return s;
}

}  // namespace vylo
