#include "native/graphics/gif_lzw.h"

namespace vylo::graphics {

namespace {

constexpr int32_t kMaxCodes = 4096;

// The string tables, for the process (VM thread only).
uint16_t gPrefix[kMaxCodes];
uint8_t gSuffix[kMaxCodes];
uint8_t gStack[kMaxCodes + 1];

// Codes, least significant bit first, across the sub-blocks.
struct CodeReader {
  const uint8_t* data;
  int32_t length;
  int32_t pos;
  int32_t blockLeft = 0;
  uint32_t bits = 0;
  int32_t bitCount = 0;

  bool nextByte(uint8_t* out) {
    if (blockLeft == 0) {
      if (pos >= length || data[pos] == 0) return false;
      blockLeft = data[pos++];
    }
    if (pos >= length) return false;
    *out = data[pos++];
    --blockLeft;
    return true;
  }
  bool read(int32_t width, int32_t* code) {
    while (bitCount < width) {
      uint8_t byte;
      if (!nextByte(&byte)) return false;
      bits |= static_cast<uint32_t>(byte) << bitCount;
      bitCount += 8;
    }
    *code = static_cast<int32_t>(bits & ((1u << width) - 1));
    bits >>= width;
    bitCount -= width;
    return true;
  }
};

}  // namespace

LzwResult lzwDecode(const uint8_t* data, int32_t length, int32_t* pos, LzwSink* sink) {
  if (*pos >= length) return LzwResult::kBadData;
  const int32_t minSize = data[(*pos)++];
  if (minSize < 1 || minSize > 11) return LzwResult::kBadData;
  const int32_t clear = 1 << minSize, end = clear + 1;
  // The first sub-block must be there and hold something.
  if (*pos >= length || data[*pos] == 0) return LzwResult::kBadData;
  CodeReader in{data, length, *pos};
  int32_t width = minSize + 1, freeCode = clear + 2, prev = -1;
  uint8_t first = 0;
  bool full = false;
  LzwResult result = LzwResult::kDone;
  for (;;) {
    int32_t code;
    if (!in.read(width, &code)) {
      result = LzwResult::kBadData;
      break;
    }
    if (code == clear) {
      if (full) break;
      width = minSize + 1;
      freeCode = clear + 2;
      prev = -1;
      continue;
    }
    if (code == end) break;
    int32_t sp = 0, c;
    if (code < freeCode && code != clear && code != end) {
      c = code;
    } else if (code == freeCode && prev >= 0) {
      gStack[sp++] = 0;  // the string's own first byte, set below
      c = prev;
    } else {
      result = LzwResult::kBadData;
      break;
    }
    while (c > end && sp < kMaxCodes) {
      gStack[sp++] = gSuffix[c];
      c = gPrefix[c];
    }
    if (c >= clear) {  // too long a string
      result = LzwResult::kBadData;
      break;
    }
    gStack[sp++] = static_cast<uint8_t>(c);
    first = static_cast<uint8_t>(c);
    if (code == freeCode) gStack[0] = first;
    if (sp > kMaxCodes) {
      result = LzwResult::kBadData;
      break;
    }
    // The stack holds the string last byte first.
    uint8_t out[kMaxCodes + 1];
    for (int32_t i = 0; i < sp; ++i) out[i] = gStack[sp - 1 - i];
    if (!full && !sink->put(out, sp)) full = true;
    if (prev >= 0) {
      gPrefix[freeCode] = static_cast<uint16_t>(prev);
      gSuffix[freeCode] = first;
      if (freeCode < kMaxCodes - 1) {
        ++freeCode;
        if (freeCode == 1 << width && width < 12) ++width;
      }
    }
    prev = code;
  }
  *pos = in.pos;
  return result;
}

}  // namespace vylo::graphics
