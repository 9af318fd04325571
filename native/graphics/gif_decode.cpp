// GIF87a and GIF89a: the first frame, with its colour table, transparency
// and interlace, written from row 0 and column 0 of an image of the
// logical screen's size.
#include <cstring>

#include "native/graphics/gif_lzw.h"
#include "native/graphics/image_decoders.h"
#include "native/graphics/image_fields.h"
#include "native/graphics/palette_key_colour.h"
#include "vm/native_call_state.h"
#include "vm/upcalls.h"

namespace vylo::graphics {

namespace {

constexpr int32_t kIllegalArgument = 17;
constexpr int32_t kOutOfMemory = 18;

[[noreturn]] void refuse() { Vylo_ThrowByKind(kIllegalArgument); }

int32_t le16(const uint8_t* p) { return p[0] | p[1] << 8; }

// A colour table of 2 << (packed & 7) entries at *pos; refused when incomplete.
int32_t readTable(const uint8_t* data, int32_t length, int32_t* pos, int32_t packed, uint32_t* table) {
  const int32_t count = 2 << (packed & 7);
  if (static_cast<int64_t>(length) - *pos < count * 3) refuse();
  const uint8_t* p = data + *pos;
  for (int32_t i = 0; i < count; ++i, p += 3) table[i] = static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
  *pos += count * 3;
  return count;
}

// Skips data sub-blocks up to their 0 terminator; refused when they run off.
void skipSubBlocks(const uint8_t* data, int32_t length, int32_t* pos) {
  for (;;) {
    if (*pos >= length) refuse();
    const int32_t n = data[(*pos)++];
    if (n == 0) return;
    *pos += n;
  }
}

// Rows of the frame in file order: 0, 8, 16, ..., 4, 12, ..., 2, 6, ..., 1, 3, ...
// when interlaced.
struct RowWriter final : LzwSink {
  ImageBuilder* b;
  uint8_t* row;  // the image's width, columns the frame leaves hold the fill index
  int32_t frameWidth, frameHeight;
  int32_t tableCount;  // indices at or beyond it take the fill index
  uint8_t fill;
  bool interlaced;
  int32_t y = 0, x = 0, pass = 0;
  bool done = false;

  bool put(const uint8_t* bytes, int32_t count) override {
    for (int32_t i = 0; i < count && !done; ++i) {
      row[x++] = bytes[i] < tableCount ? bytes[i] : fill;
      if (x == frameWidth) nextRow();
    }
    return !done;
  }
  void nextRow() {
    static const int32_t kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    b->ops.writeRow(b, y, row, nullptr, kRowIndexed);
    x = 0;
    if (!interlaced) {
      done = ++y >= frameHeight;
      return;
    }
    y += kStep[pass];
    while (y >= frameHeight && pass < 3) y = kStart[++pass];
    done = y >= frameHeight;
  }
};

}  // namespace

int32_t gifDecode(ImageBuilder* builder, const uint8_t* data, int32_t length) {
  uint32_t* const entryTop = NativeCalls::top();
  if (length < 13 || std::memcmp(data, "GIF8", 4) != 0 || (data[4] != '9' && data[4] != '7') || data[5] != 'a')
    refuse();
  const int32_t screenWidth = le16(data + 6), screenHeight = le16(data + 8), screenPacked = data[10];
  if (screenWidth == 0 || screenHeight == 0) refuse();
  int32_t pos = 13;
  uint32_t global[256], local[256];
  int32_t globalCount = 0;
  if (screenPacked & 0x80) globalCount = readTable(data, length, &pos, screenPacked, global);
  bool transparent = false;
  int32_t transparentIndex = 0;
  for (;;) {
    if (pos >= length) refuse();
    const uint8_t introducer = data[pos++];
    if (introducer == ';') {
      builder->ops.allocArray(*builder->holder, builder->ops.recordSize(builder), kImageRecordField);
      if (builder->ops.allocSurface(builder, screenWidth, screenHeight, 0) == 0) Vylo_ThrowByKind(kOutOfMemory);
      builder->ops.finishAlpha(builder);
      NativeCalls::restoreTop(entryTop);
      return 1;
    }
    if (introducer == ',') break;
    if (introducer != '!' || pos >= length) refuse();
    const uint8_t label = data[pos++];
    if (label == 0xFE || label == 0x01) {
      skipSubBlocks(data, length, &pos);
    } else if (label == 0xF9) {
      if (length - pos < 6 || data[pos] != 4 || data[pos + 5] != 0) refuse();
      transparent = (data[pos + 1] & 1) != 0;
      transparentIndex = data[pos + 4];
      pos += 6;
    } else if (label == 0xFF) {
      if (pos >= length) refuse();
      const int32_t size = data[pos++];
      if (size == 11) {
        pos += 11;  // "NETSCAPE2.0" or another: its loop count and buffer size change nothing here
        skipSubBlocks(data, length, &pos);
      } else {
        pos += size;
      }
    } else {
      refuse();
    }
  }
  if (length - pos < 9) refuse();
  const int32_t left = le16(data + pos), top = le16(data + pos + 2);
  const int32_t frameWidth = le16(data + pos + 4), frameHeight = le16(data + pos + 6), packed = data[pos + 8];
  pos += 9;
  if (frameWidth == 0 || frameHeight == 0 || left + frameWidth > screenWidth || top + frameHeight > screenHeight)
    refuse();
  const uint32_t* table = global;
  int32_t count = globalCount;
  if (packed & 0x80) {
    count = readTable(data, length, &pos, packed, local);
    table = local;
  }
  // The transparent entry becomes the key colour: moved off every opaque
  // entry's RGB565 first.
  uint32_t palette[256];
  std::memcpy(palette, table, static_cast<size_t>(count) * 4);
  const bool keyed = transparent && transparentIndex < count;
  if (keyed) {
    uint8_t alpha[256];
    std::memset(alpha, 255, sizeof alpha);
    alpha[transparentIndex] = 0;
    separateTransparentEntries(palette, alpha, count);
  }
  builder->ops.allocArray(*builder->holder, builder->ops.recordSize(builder), kImageRecordField);
  if (builder->ops.allocSurface(builder, screenWidth, screenHeight, 0) == 0) Vylo_ThrowByKind(kOutOfMemory);
  builder->ops.setPalette(builder, palette, count);
  if (keyed) builder->ops.setTransparentColour(builder, palette[transparentIndex], transparentIndex);
  ArrayObject* rowArray = Vylo_NewByteArray(screenWidth);
  if (rowArray == nullptr) Vylo_ThrowByKind(kOutOfMemory);
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&rowArray));
  RowWriter rows;
  rows.b = builder;
  rows.row = arrayData<uint8_t>(rowArray);
  rows.frameWidth = frameWidth;
  rows.frameHeight = frameHeight;
  rows.tableCount = count;
  rows.fill = static_cast<uint8_t>(keyed ? transparentIndex : 0);
  rows.interlaced = (packed & 0x40) != 0;
  std::memset(rows.row, rows.fill, static_cast<size_t>(screenWidth));
  if (lzwDecode(data, length, &pos, &rows) != LzwResult::kDone) refuse();
  // The rest of the frame's sub-blocks and the file after it are not needed.
  builder->ops.finishAlpha(builder);
  NativeCalls::restoreTop(entryTop);
  return 1;
}

}  // namespace vylo::graphics
