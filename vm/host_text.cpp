/*
 * Converts between UTF-16 and narrower encodings and computes CRC-32, sharing nothing but a
 * constant table. Results are lengths, with -1 for a buffer that is too small.
 */
#include "vm/host_text.h"

#include <array>

#include <cstdint>

#include "classes/utf8.h"

int32_t Vylo_utf16ToLatin1(const uint16_t* chars, int32_t count, char* buffer, int32_t size) {
  // A count that is negative or leaves no count + 1 is the caller's error:
  // an empty string at most, never a write outside the buffer.
  if (count < 0 || count == INT32_MAX) {
    if (size > 0) buffer[0] = '\0';
    return -1;
  }
  if (size <= 0) return count + 1;
  // Keeps one byte for the zero: count 5 with size 4 writes 3 characters and returns -1.
  int32_t n = count < size - 1 ? count : size - 1;
  for (int32_t i = 0; i < n; i++) {
    uint16_t c = chars[i];
    buffer[i] = c == 0 || c > 255 ? '?' : static_cast<char>(c);
  }
  buffer[n] = '\0';
  return n == count ? count + 1 : -1;
}

int32_t Vylo_asciiToUtf16(const char* bytes, int32_t count, uint16_t* buffer, int32_t size) {
  int32_t n = 0;
  while (n < count && bytes[n] != '\0') n++;
  if (buffer == nullptr) return n;
  // Computed in 64 bits because doubling a large n would overflow int32_t.
  if (static_cast<int64_t>(n) * 2 > size) return -1;
  for (int32_t i = 0; i < n; i++) buffer[i] = static_cast<uint8_t>(bytes[i]);
  return n;
}

int32_t Vylo_utf16ToUtf8(const uint16_t* chars, int32_t count, char* buffer, int32_t size) {
  int32_t used = 0;
  for (int32_t i = 0; i < count; i++) {
    int length = vylo::Utf8::encodedLength(chars[i]);
    if (buffer != nullptr) {
      // Counting the terminator with each character keeps buffer[used] inside the buffer when the
      // conversion has to stop.
      if (used + length + 1 > size) {
        if (size > 0) buffer[used] = '\0';
        return -1;
      }
      vylo::Utf8::encode(chars[i], buffer + used);
    }
    used += length;
  }
  if (buffer != nullptr) {
    // Reached with too little room only when the loop wrote nothing, as it has already kept a byte
    // otherwise.
    if (used + 1 > size) return -1;
    buffer[used] = '\0';
  }
  return used + 1;
}

namespace {
constexpr std::array<uint32_t, 256> makeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; n++) {
    uint32_t c = n;
    for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();
}  // namespace

// The inversions at entry and exit cancel between calls, so passing the previous result continues
// the sum: start with 0, then feed the data in pieces.
uint32_t Vylo_crc32(uint32_t crc, const uint8_t* bytes, uint32_t length) {
  crc = ~crc;
  for (uint32_t i = 0; i < length; i++) crc = kCrcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}
