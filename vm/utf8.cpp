/*
 * Converts between modified UTF-8 and the 16-bit characters of Java strings, and finds interned
 * strings straight from UTF-8 bytes. One character takes one to three bytes, so a supplementary
 * character travels as two surrogates of three bytes each. countChars and decode stop at the same
 * places, which toJavaStringOrNull relies on when it sizes a string before filling it.
 * findInterned hashes the name while decoding it and lets equalsName confirm a candidate, so a
 * lookup allocates no string.
 */
#include "vm/utf8.h"

#include <initializer_list>

#include "vm/heap.h"
#include "vm/java_string.h"
#include "vm/native_call_state.h"

namespace vylo {

namespace {
// The lead byte alone decides, and no length above 3 is ever answered.
int sequenceLength(uint8_t lead) { return lead < 0x80 ? 1 : lead < 0xe0 ? 2 : 3; }

// Keeps the payload bits of each byte: c3 a9 gives 3 << 6 | 29 = U+00E9, and e2 82 ac gives 2000 |
// 80 | 2c = U+20AC, all in hex. The pair c0 80 gives U+0000, which lets a NUL-ended text hold that
// character.
uint16_t decodeSequence(const uint8_t* p, int length) {
  switch (length) {
    case 1:
      return p[0];
    case 2:
      return static_cast<uint16_t>((p[0] & 0x1f) << 6 | (p[1] & 0x3f));
    default:
      return static_cast<uint16_t>((p[0] & 0x0f) << 12 | (p[1] & 0x3f) << 6 | (p[2] & 0x3f));
  }
}

// The length of the whole sequence at p, or 0 when a NUL cuts it.
int completeLength(const uint8_t* p) {
  // The bytes are tested in order and the first zero ends the test, so nothing beyond the NUL is
  // read.
  int length = sequenceLength(p[0]);
  for (int i = 1; i < length; i++) {
    if (p[i] == 0) return 0;
  }
  return length;
}

uint16_t dotted(uint16_t c, bool slashToDot) { return slashToDot && c == '/' ? '.' : c; }
}  // namespace

int32_t Utf8::countChars(const char* bytes) {
  int32_t count = 0;
  for (auto* p = reinterpret_cast<const uint8_t*>(bytes); *p != 0; count++) {
    int length = completeLength(p);
    if (length == 0) break;
    p += length;
  }
  return count;
}

// Writes no terminator and checks no room: out must hold as many characters as countChars answers
// for the same bytes.
int32_t Utf8::decode(const char* bytes, uint16_t* out, bool slashToDot) {
  int32_t count = 0;
  for (auto* p = reinterpret_cast<const uint8_t*>(bytes); *p != 0;) {
    int length = completeLength(p);
    if (length == 0) break;
    out[count++] = dotted(decodeSequence(p, length), slashToDot);
    p += length;
  }
  return count;
}

// The end is set by n, not by a NUL. A sequence that would run past n is dropped: for the bytes 41
// e2 and n = 2, the second needs 3 bytes with 1 left, so the result is one character.
int32_t Utf8::decodeRange(const char* bytes, int32_t n, uint16_t* out, bool slashToDot) {
  int32_t count = 0;
  auto* p = reinterpret_cast<const uint8_t*>(bytes);
  for (int32_t i = 0; i < n;) {
    int length = sequenceLength(p[i]);
    if (length > n - i) break;
    out[count++] = dotted(decodeSequence(p + i, length), slashToDot);
    i += length;
  }
  return count;
}

uint16_t Utf8::decodeChar(const char* p) {
  auto* bytes = reinterpret_cast<const uint8_t*>(p);
  int length = completeLength(bytes);
  return length == 0 ? 0 : decodeSequence(bytes, length);
}

// Callers test for the NUL first, because at the NUL itself this would step one byte beyond it.
const char* Utf8::nextChar(const char* p) {
  int length = completeLength(reinterpret_cast<const uint8_t*>(p));
  return length == 0 ? p : p + length;
}

// Needs room for up to three bytes, which the caller guarantees. The shift binds tighter than the
// or, so U+00E9 gives c0 | 3 = c3 and 80 | 29 = a9.
int Utf8::encode(uint16_t c, char* out) {
  int length = encodedLength(c);
  if (length == 1) {
    out[0] = static_cast<char>(c);
  } else if (length == 2) {
    out[0] = static_cast<char>(0xc0 | c >> 6);
    out[1] = static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out[0] = static_cast<char>(0xe0 | c >> 12);
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out[2] = static_cast<char>(0x80 | (c & 0x3f));
  }
  return length;
}

void Utf8::append(std::string& out, const uint16_t* chars, size_t count) {
  char bytes[3];
  for (size_t i = 0; i < count; i++) out.append(bytes, encode(chars[i], bytes));
}

StringObject* Utf8::toJavaStringOrNull(const char* bytes, int32_t count, bool slashToDot) {
  if (bytes == nullptr) return nullptr;
  if (count < 0) {
    StringObject* s = JavaString::ofLengthOrNull(countChars(bytes));
    if (s != nullptr) decode(bytes, JavaString::mutableChars(s), slashToDot);
    return s;
  }
  // Room for the worst case, one character per byte; the length is what decodes.
  StringObject* s = JavaString::ofLengthOrNull(count);
  // The three bytes e2 82 ac reserve three characters, and the count then drops to 1.
  if (s != nullptr) s->count = decodeRange(bytes, count, JavaString::mutableChars(s), slashToDot);
  return s;
}

ArrayObject* Utf8::toStringArrayOrNull(int argc, const char* const* argv) {
  ArrayObject* strings = Heap::newArrayOrNull(argc, KnownClass::StringArray);
  if (strings == nullptr) return nullptr;
  // The array is rooted while its elements are allocated, since each new string may start a
  // collection. One string that fails, or a null argument, turns the whole result into null, and
  // the root is still taken off.
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&strings));
  for (int i = 0; i < argc && strings != nullptr; i++) {
    StringObject* s = toJavaStringOrNull(argv[i]);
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
    // The hash uses the converted character: a/b read as a.b runs through 97, 31 * 97 + 46 = 3053
    // and 31 * 3053 + 98 = 94741.
    hash = 31 * hash + dotted(decodeChar(p), slashToDot);
  }
  if (count >= 0 && length < count) return nullptr;
  for (const StringBuckets& table : {romTable_, runtimeTable_}) {
    if (table.heads == nullptr) continue;
    // The mask picks a bucket only if table.count is a power of two; with 256 buckets the low 8
    // bits of the hash choose the chain.
    for (StringObject* s = table.heads[hash & (table.count - 1)]; s != nullptr; s = s->next) {
      if (equalsName(s, first, 0, length, slashToDot)) return s;
    }
  }
  return nullptr;
}

// The name may continue after count characters and still match: ab/c with count 2 equals the
// string ab.
bool Utf8::equalsName(const StringObject* s, const char* bytes, int32_t start, int32_t count, bool slashToDot) {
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
