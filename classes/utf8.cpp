// Modified UTF-8 encoding and decoding (the heap-side parts are vm/utf8_strings.cpp).
#include "classes/utf8.h"

namespace vylo {

namespace {
int sequenceLength(uint8_t lead) { return lead < 0x80 ? 1 : lead < 0xe0 ? 2 : 3; }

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

const char* Utf8::nextChar(const char* p) {
  int length = completeLength(reinterpret_cast<const uint8_t*>(p));
  return length == 0 ? p : p + length;
}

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

}  // namespace vylo
