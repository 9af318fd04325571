// PNG: the chunks in order with their CRCs, the image data inflated into one
// Java array, then unfiltered and written row by row. Transparency becomes
// an alpha plane, or a key colour when every alpha value is 0 or 255.
#include <cstdint>
#include <cstring>

#include "native/graphics/image_decoders.h"
#include "native/graphics/image_fields.h"
#include "native/graphics/palette_key_colour.h"
#include "native/graphics/png_rows.h"
#include "native/graphics/surface_helpers.h"
#include "native/file/vylo_zip.h"
#include "vm/host_text.h"
#include "vm/native_call_state.h"
#include "vm/upcalls.h"

namespace vylo::graphics {

namespace {

constexpr int32_t kIllegalArgument = 17;
constexpr int32_t kOutOfMemory = 18;
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

constexpr uint32_t chunkType(const char (&name)[5]) {
  return static_cast<uint32_t>(name[0]) << 24 | name[1] << 16 | name[2] << 8 | name[3];
}
constexpr uint32_t kIHDR = chunkType("IHDR"), kPLTE = chunkType("PLTE"), kTRNS = chunkType("tRNS"),
                   kIDAT = chunkType("IDAT"), kIEND = chunkType("IEND");

uint32_t be32(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

struct Chunk {
  uint32_t type;
  uint32_t length;
  const uint8_t* data;
};

// A chunk whose name starts with a capital letter cannot be skipped.
constexpr bool isCritical(uint32_t type) { return (type & 0x20000000u) == 0; }

// The chunk at pos, its CRC checked, or false when it is malformed: too
// short a rest, a length beyond the data, a CRC mismatch.
bool readChunk(const uint8_t* data, int32_t length, int32_t pos, Chunk* chunk) {
  const int64_t remaining = static_cast<int64_t>(length) - pos;
  if (remaining < 8) return false;
  const uint32_t n = be32(data + pos);
  if (n >= 0x80000000u || n > remaining - 12) return false;
  chunk->length = n;
  chunk->type = be32(data + pos + 4);
  chunk->data = data + pos + 8;
  if (chunk->type == kPLTE || chunk->type == kIEND) return true;
  return Vylo_crc32(0, data + pos + 4, n + 4) == be32(chunk->data + n);
}

bool validHeader(const PngHeader& h, int32_t compression, int32_t filter) {
  const int32_t d = h.depth;
  if (h.width <= 0 || h.height <= 0 || compression != 0 || filter != 0 || (h.interlace != 0 && h.interlace != 1))
    return false;
  if (d != 1 && d != 2 && d != 4 && d != 8 && d != 16) return false;
  switch (h.colourType) {
    case 0: return true;
    case 2:
    case 4:
    case 6: return d >= 8;
    case 3: return d <= 8;
    default: return false;
  }
}

void setGreyPalette(ImageBuilder* b, PngHeader* h) {
  const int32_t count = h->depth >= 8 ? 256 : 1 << h->depth;
  const uint32_t step = 0xFFFFFF / (count - 1);
  for (int32_t i = 0; i < count; ++i) h->palette[i] = i * step;
  h->paletteCount = count;
  b->ops.setPalette(b, h->palette, count);
}

// The palette without its transparency bits, to the builder.
void passPalette(ImageBuilder* b, const PngHeader& h) {
  uint32_t rgb[256];
  for (int32_t i = 0; i < h.paletteCount; ++i) rgb[i] = h.palette[i] & 0xFFFFFF;
  b->ops.setPalette(b, rgb, h.paletteCount);
}

void paletteTransparency(ImageBuilder* b, PngHeader* h, const Chunk& c) {
  const int32_t n = static_cast<int32_t>(c.length) < h->paletteCount ? static_cast<int32_t>(c.length) : h->paletteCount;
  uint8_t alpha[256];
  std::memset(alpha, 255, sizeof alpha);
  bool partial = false, zero = false;
  for (int32_t i = 0; i < n; ++i) {
    alpha[i] = c.data[i];
    h->palette[i] = (h->palette[i] & 0xFFFFFF) | static_cast<uint32_t>(255 - alpha[i]) << 24;
    partial |= alpha[i] != 0 && alpha[i] != 255;
    zero |= alpha[i] == 0;
  }
  h->lastTrnsIndex = n - 1;
  if (partial) {
    h->paletteAlpha = true;
    const int64_t bytes = static_cast<int64_t>(h->width) * h->height;
    if (bytes > INT32_MAX) Vylo_ThrowByKind(kOutOfMemory);
    ArrayObject* plane = b->ops.allocArray(*b->holder, static_cast<int32_t>(bytes), kImageAlphaField);
    b->alphaPlane = arrayData<uint8_t>(plane);
    NativeCalls::pushInteriorRoot(reinterpret_cast<void**>(&b->alphaPlane), &plane->header);
    passPalette(b, *h);
    return;
  }
  if (!zero) return;
  separateTransparentEntries(h->palette, alpha, h->paletteCount);
  passPalette(b, *h);
  for (int32_t i = 0; i < n; ++i)
    if (alpha[i] == 0) b->ops.setTransparentColour(b, h->palette[i] & 0xFFFFFF, i);
}

void greyTransparency(ImageBuilder* b, PngHeader* h, const Chunk& c) {
  if (c.length < 2) return;
  const uint32_t value = static_cast<uint32_t>(c.data[0]) << 8 | c.data[1];
  if (value >= 1u << h->depth) return;
  const int32_t index = static_cast<int32_t>(h->depth == 16 ? value >> 8 : value);
  uint32_t& entry = h->palette[index];
  const uint16_t key = OPL_gfx_rgbTo565(entry);
  const bool below = index > 0 && OPL_gfx_rgbTo565(h->palette[index - 1]) == key;
  const bool above = index + 1 < h->paletteCount && OPL_gfx_rgbTo565(h->palette[index + 1]) == key;
  if (below || above) {
    for (int32_t bit = 0; bit < 8; ++bit) {
      if (OPL_gfx_rgbTo565(entry ^ (1u << bit)) != key) {
        entry ^= 1u << bit;
        break;
      }
    }
    b->ops.setPalette(b, h->palette, h->paletteCount);
  }
  b->ops.setTransparentColour(b, entry, index);
}

void colourTransparency(ImageBuilder* b, const PngHeader& h, const Chunk& c) {
  if (c.length < 6) return;
  const int32_t at = h.depth == 16 ? 0 : 1;
  const uint32_t rgb = static_cast<uint32_t>(c.data[at]) << 16 | c.data[2 + at] << 8 | c.data[4 + at];
  b->ops.setTransparentColour(b, rgb, -1);
}

struct Decode {
  ImageBuilder* b;
  const uint8_t* data;
  int32_t length;
  PngHeader h;
  bool haveHeader = false, havePalette = false, haveTrns = false, idatSeen = false, idatDone = false;
};

void takeHeader(Decode* d, const Chunk& c) {
  if (c.length < 13 || d->haveHeader) Vylo_ThrowByKind(kIllegalArgument);
  PngHeader& h = d->h;
  const uint32_t w = be32(c.data), ht = be32(c.data + 4);
  // The record keeps 16-bit sizes.
  if (w == 0 || ht == 0 || w > kMaxSurfaceSide || ht > kMaxSurfaceSide) Vylo_ThrowByKind(kIllegalArgument);
  h.width = static_cast<int32_t>(w);
  h.height = static_cast<int32_t>(ht);
  h.depth = c.data[8];
  h.colourType = c.data[9];
  h.interlace = c.data[12];
  if (!validHeader(h, c.data[10], c.data[11])) Vylo_ThrowByKind(kIllegalArgument);
  d->haveHeader = true;
  ImageBuilder* b = d->b;
  b->ops.allocArray(*b->holder, b->ops.recordSize(b), kImageRecordField);
  if (h.colourType == 4 || h.colourType == 6) {
    const int64_t bytes = static_cast<int64_t>(h.width) * h.height;
    if (bytes > INT32_MAX) Vylo_ThrowByKind(kOutOfMemory);
    b->ops.allocArray(*b->holder, static_cast<int32_t>(bytes), kImageAlphaField);
  }
  if (b->ops.allocSurface(b, h.width, h.height, 0) == 0) Vylo_ThrowByKind(kOutOfMemory);
  if (h.colourType == 0 || h.colourType == 4) setGreyPalette(b, &h);
  if (h.colourType == 3 && d->havePalette) b->ops.setPalette(b, h.palette, h.paletteCount);
}

void takePalette(Decode* d, const Chunk& c) {
  if (c.length > 768 || c.length % 3 != 0 || d->havePalette || d->idatSeen || d->haveTrns)
    Vylo_ThrowByKind(kIllegalArgument);
  d->havePalette = true;
  PngHeader& h = d->h;
  if (d->haveHeader && h.colourType != 3) return;  // a truecolour image's suggestion, unused
  h.paletteCount = static_cast<int32_t>(c.length / 3);
  for (int32_t i = 0; i < h.paletteCount; ++i)
    h.palette[i] = static_cast<uint32_t>(c.data[i * 3]) << 16 | c.data[i * 3 + 1] << 8 | c.data[i * 3 + 2];
  if (d->haveHeader) d->b->ops.setPalette(d->b, h.palette, h.paletteCount);
}

void takeTransparency(Decode* d, const Chunk& c) {
  PngHeader& h = d->h;
  if (!d->haveHeader || h.colourType == 4 || h.colourType == 6 || d->idatSeen) Vylo_ThrowByKind(kIllegalArgument);
  d->haveTrns = true;
  if (h.colourType == 3) paletteTransparency(d->b, &h, c);
  else if (h.colourType == 0) greyTransparency(d->b, &h, c);
  else colourTransparency(d->b, h, c);
}

// Inflates the IDAT sequence starting at *pos into out; leaves *pos at the
// first chunk after it. Nothing throws while the inflater is open.
bool inflateData(Decode* d, int32_t* pos, uint8_t* out, int32_t outLength) {
  z_stream stream;
  if (Vylo_inflateInit(&stream, 1) != 0) Vylo_ThrowByKind(kOutOfMemory);
  int32_t produced = 0;
  bool ok = false;
  Chunk c;
  while (!ok && readChunk(d->data, d->length, *pos, &c) && c.type == kIDAT) {
    *pos += static_cast<int32_t>(c.length) + 12;
    const uint8_t* in = c.data;
    int32_t left = static_cast<int32_t>(c.length), r = 0;
    for (;;) {
      int32_t consumed = 0, made = 0;
      r = Vylo_inflate(&stream, in, left, out + produced, outLength - produced, &consumed, &made);
      produced += made;
      in += consumed;
      left -= consumed;
      if (r != 0 || left == 0 || (consumed == 0 && made == 0)) break;
    }
    if (r < 0 || (r == 0 && left > 0)) break;  // corrupt, or more data than the image holds
    ok = r == 1;
  }
  Vylo_inflateEnd(&stream);
  return ok;
}

void takeImageData(Decode* d, int32_t* pos) {
  PngHeader& h = d->h;
  if (!d->haveHeader || (h.colourType == 3 && !d->havePalette)) Vylo_ThrowByKind(kIllegalArgument);
  d->idatSeen = true;
  uint32_t* const top = NativeCalls::top();  // the roots below live in this frame
  const int64_t size = pngLayout(&h);
  if (size > 0x7FFFFFF0) Vylo_ThrowByKind(kOutOfMemory);
  ArrayObject* filtered = Vylo_NewByteArray(static_cast<int32_t>(size));
  if (filtered == nullptr) Vylo_ThrowByKind(kOutOfMemory);
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&filtered));
  uint8_t* bytes = arrayData<uint8_t>(filtered);
  if (!inflateData(d, pos, bytes, static_cast<int32_t>(size))) Vylo_ThrowByKind(kIllegalArgument);
  d->idatDone = true;
  pngUnfilter(h, bytes);
  ArrayObject* pixels = nullptr;
  ArrayObject* alpha = nullptr;
  if (!pngRowsDirect(h)) {
    pixels = Vylo_NewByteArray(h.width * 3);
    if (pixels == nullptr) Vylo_ThrowByKind(kOutOfMemory);
    NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&pixels));
    alpha = Vylo_NewByteArray(h.width);
    if (alpha == nullptr) Vylo_ThrowByKind(kOutOfMemory);
    NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&alpha));
  }
  pngWriteRows(d->b, h, bytes, pixels != nullptr ? arrayData<uint8_t>(pixels) : nullptr,
               alpha != nullptr ? arrayData<uint8_t>(alpha) : nullptr);
  NativeCalls::restoreTop(top);
}

}  // namespace

int32_t pngDecode(ImageBuilder* builder, const uint8_t* data, int32_t length) {
  uint32_t* const entryTop = NativeCalls::top();
  ArrayObject* paletteArray = Vylo_NewIntArray(256);
  if (paletteArray == nullptr) Vylo_ThrowByKind(kOutOfMemory);
  ObjectHeader* palette = &paletteArray->header;
  NativeCalls::pushRoot(&palette);
  if (data == nullptr || length <= 8 || std::memcmp(data, kSignature, 8) != 0) Vylo_ThrowByKind(kIllegalArgument);
  Decode d{builder, data, length, {}};
  d.h.palette = arrayData<uint32_t>(reinterpret_cast<ArrayObject*>(palette));
  int32_t pos = 8;
  for (;;) {
    Chunk c;
    if (!readChunk(data, length, pos, &c)) Vylo_ThrowByKind(kIllegalArgument);
    if (c.type == kIDAT && !d.idatDone) {
      takeImageData(&d, &pos);
      continue;
    }
    pos += static_cast<int32_t>(c.length) + 12;
    if (c.type == kIHDR) {
      takeHeader(&d, c);
    } else if (c.type == kPLTE) {
      takePalette(&d, c);
    } else if (c.type == kTRNS) {
      takeTransparency(&d, c);
    } else if (c.type == kIEND) {
      if (!d.haveHeader || !d.idatSeen) Vylo_ThrowByKind(kIllegalArgument);  // no image data at all
      builder->ops.finishAlpha(builder);
      NativeCalls::restoreTop(entryTop);  // the roots above live in this frame
      return 1;
    } else if (isCritical(c.type) && c.type != kIDAT) {
      Vylo_ThrowByKind(kIllegalArgument);  // a chunk the image needs that this decoder does not know
    }
  }
}

}  // namespace vylo::graphics
