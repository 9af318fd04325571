// The parts of Utf8 that make and compare Java strings on the heap.
#include "classes/utf8.h"

#include <initializer_list>

#include "vm/heap.h"
#include "vm/java_string.h"
#include "vm/native_call_state.h"

namespace vylo {

namespace {
uint16_t dotted(uint16_t c, bool slashToDot) { return slashToDot && c == '/' ? '.' : c; }
}  // namespace

StringObject* Utf8::toJavaStringOrNull(const char* bytes, int32_t count, bool slashToDot) {
  if (bytes == nullptr) return nullptr;
  // A negative count means NUL-ended text, which is read twice: once to size the string exactly
  // and once to fill it.
  if (count < 0) {
    StringObject* s = JavaString::ofLengthOrNull(countChars(bytes));
    if (s != nullptr) decode(bytes, JavaString::mutableChars(s), slashToDot);
    return s;
  }
  // Room for the worst case, one character per byte; the length is what decodes.
  StringObject* s = JavaString::ofLengthOrNull(count);
  // The characters reserved beyond the decoded ones stay unused behind the lowered count. Setting
  // the count after decoding also leaves out a sequence cut off by the end of the range.
  if (s != nullptr) s->count = decodeRange(bytes, count, JavaString::mutableChars(s), slashToDot);
  return s;
}

ArrayObject* Utf8::toStringArrayOrNull(int argc, const char* const* argv) {
  ArrayObject* strings = Heap::newArrayOrNull(argc, KnownClass::StringArray);
  if (strings == nullptr) return nullptr;
  uint32_t* top = NativeCalls::top();
  // The address of the local variable is registered, so it must be taken off again before this
  // frame is left, on success and on failure alike.
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&strings));
  for (int i = 0; i < argc && strings != nullptr; i++) {
    StringObject* s = toJavaStringOrNull(argv[i]);
    // Clearing the array ends the loop and becomes the result, so a caller never receives a partly
    // filled array.
    if (s == nullptr) strings = nullptr;
    if (strings != nullptr) arrayData<StringObject*>(strings)[i] = s;
  }
  NativeCalls::restoreTop(top);
  return strings;
}

StringBuckets Utf8::romTable_;
StringBuckets Utf8::runtimeTable_;

StringObject* Utf8::findInterned(const char* bytes, int32_t start, int32_t count, bool slashToDot) {
  if (bytes == nullptr) return nullptr;
  const char* p = bytes;
  for (int32_t i = 0; i < start && *p != 0; i++) p = nextChar(p);
  const char* first = p;
  // The String hash (h = 31 * h + c) over the selected characters.
  uint32_t hash = 0;
  int32_t length = 0;
  for (; *p != 0 && (count < 0 || length < count); length++, p = nextChar(p)) {
    hash = 31 * hash + dotted(decodeChar(p), slashToDot);
  }
  // The text ended before count characters were found, so no string of the asked length can match.
  if (count >= 0 && length < count) return nullptr;
  for (const StringBuckets& table : {romTable_, runtimeTable_}) {
    if (table.heads == nullptr) continue;
    for (StringObject* s = table.heads[hash & (table.count - 1)]; s != nullptr; s = s->next) {
      // Different hashes can share a bucket, so the characters are compared as well. The start is
      // 0 because first already lies behind the skipped characters.
      if (equalsName(s, first, 0, length, slashToDot)) return s;
    }
  }
  return nullptr;
}

bool Utf8::equalsName(const StringObject* s, const char* bytes, int32_t start, int32_t count, bool slashToDot) {
  // Comparing the lengths first rejects most candidates without decoding a byte.
  if (s == nullptr || s->count != count) return false;
  const uint16_t* chars = stringChars(s);
  const char* p = bytes;
  for (int32_t i = 0; i < start && *p != 0; i++) p = nextChar(p);
  for (int32_t i = 0; i < count; i++) {
    if (*p == 0 || dotted(decodeChar(p), slashToDot) != chars[i]) return false;
    p = nextChar(p);
  }
  return true;
}

}  // namespace vylo
