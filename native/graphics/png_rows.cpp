#include "native/graphics/png_rows.h"

#include <cstdlib>
#include <cstring>

#include "vm/upcalls.h"

namespace vylo::graphics {

namespace {

constexpr int32_t kStartColumn[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr int32_t kColumnStep[7] = {8, 8, 4, 4, 2, 2, 1};
constexpr int32_t kStartRow[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr int32_t kRowStep[7] = {8, 8, 8, 4, 4, 2, 2};

int32_t samplesPerPixel(int32_t colourType) {
  switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

bool rgbRows(const PngHeader& h) { return h.colourType == 2 || h.colourType == 6; }

uint8_t paeth(int32_t a, int32_t b, int32_t c) {
  const int32_t p = a + b - c;
  const int32_t pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

void unfilterRow(uint8_t* row, const uint8_t* prior, int32_t n, int32_t bpp) {
  const int32_t type = row[-1];
  switch (type) {
    case 1:
      for (int32_t i = bpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
      break;
    case 2:
      if (prior != nullptr)
        for (int32_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
      break;
    case 3:
      for (int32_t i = 0; i < n; ++i) {
        const int32_t left = i >= bpp ? row[i - bpp] : 0, up = prior != nullptr ? prior[i] : 0;
        row[i] = static_cast<uint8_t>(row[i] + ((left + up) >> 1));
      }
      break;
    case 4:
      for (int32_t i = 0; i < n; ++i) {
        const int32_t left = i >= bpp ? row[i - bpp] : 0, up = prior != nullptr ? prior[i] : 0;
        const int32_t upLeft = i >= bpp && prior != nullptr ? prior[i - bpp] : 0;
        row[i] = static_cast<uint8_t>(row[i] + paeth(left, up, upLeft));
      }
      break;
    default:  // None, and unknown types left as they are
      break;
  }
}

// An index past the palette is an error of the file, not a colour.
void checkPaletteIndex(const PngHeader& h, uint32_t index) {
  if (static_cast<int32_t>(index) >= h.paletteCount) Vylo_ThrowByKind(17);  // IllegalArgumentException
}

// Pixel i of a filtered row (without its filter byte) into column x of the
// output rows: an index or grey value, or R G B, and an alpha byte.
void convertPixel(const PngHeader& h, const uint8_t* row, int32_t i, int32_t x, uint8_t* pixels, uint8_t* alpha) {
  const int32_t depth = h.depth;
  switch (h.colourType) {
    case 0:
    case 3: {
      uint32_t v;
      if (depth == 16) {
        v = row[i * 2];
      } else if (depth == 8) {
        v = row[i];
      } else {
        const int32_t bit = i * depth;
        v = (row[bit >> 3] >> (8 - depth - (bit & 7))) & ((1u << depth) - 1);
      }
      if (h.colourType == 3) checkPaletteIndex(h, v);
      pixels[x] = static_cast<uint8_t>(v);
      if (alpha != nullptr && h.paletteAlpha)
        alpha[x] = static_cast<int32_t>(v) <= h.lastTrnsIndex ? static_cast<uint8_t>(255 - (h.palette[v] >> 24)) : 255;
      else if (alpha != nullptr)
        alpha[x] = 255;
      break;
    }
    case 2: {
      const int32_t step = depth == 16 ? 2 : 1;
      const uint8_t* p = row + i * 3 * step;
      pixels[x * 3] = p[0];
      pixels[x * 3 + 1] = p[step];
      pixels[x * 3 + 2] = p[2 * step];
      if (alpha != nullptr) alpha[x] = 255;
      break;
    }
    case 4: {
      const int32_t step = depth == 16 ? 2 : 1;
      pixels[x] = row[i * 2 * step];
      alpha[x] = row[i * 2 * step + step];
      break;
    }
    default: {  // 6
      const int32_t step = depth == 16 ? 2 : 1;
      const uint8_t* p = row + i * 4 * step;
      pixels[x * 3] = p[0];
      pixels[x * 3 + 1] = p[step];
      pixels[x * 3 + 2] = p[2 * step];
      alpha[x] = p[3 * step];
      break;
    }
  }
}

// Where row r of pass p starts in the data (at its filter byte).
int64_t passRowOffset(const PngHeader& h, int32_t pass, int32_t r) {
  int64_t offset = 0;
  for (int32_t p = 0; p < pass; ++p) offset += h.passRowBytes[p] * h.passRows[p];
  return offset + h.passRowBytes[pass] * r;
}

}  // namespace

int64_t pngLayout(PngHeader* h) {
  const int32_t samples = samplesPerPixel(h->colourType);
  switch (h->colourType) {
    case 2: h->bytesPerPixel = h->depth * 3 >> 3; break;
    case 4: h->bytesPerPixel = h->depth >> 2; break;
    case 6: h->bytesPerPixel = h->depth >> 1; break;
    default: h->bytesPerPixel = (h->depth + 7) >> 3; break;
  }
  const int32_t w = h->width, ht = h->height;
  h->passes = h->interlace ? 7 : 1;
  if (h->interlace) {
    const int32_t rows[7] = {(ht + 7) >> 3, (ht + 7) >> 3, (ht + 3) >> 3, (ht + 3) >> 2,
                             (ht + 1) >> 2, (ht + 1) >> 1, ht >> 1};
    for (int32_t p = 0; p < 7; ++p) {
      h->passRows[p] = rows[p];
      h->passWidth[p] = w > kStartColumn[p] ? (w - kStartColumn[p] + kColumnStep[p] - 1) / kColumnStep[p] : 0;
    }
  } else {
    h->passRows[0] = ht;
    h->passWidth[0] = w;
  }
  int64_t total = 0;
  for (int32_t p = 0; p < h->passes; ++p) {
    const int64_t pw = h->passWidth[p];
    h->passRowBytes[p] = pw < 1 || h->passRows[p] < 1 ? 0 : ((samples * h->depth * pw + 7) >> 3) + 1;
    total += h->passRowBytes[p] * h->passRows[p];
  }
  return total;
}

void pngUnfilter(const PngHeader& h, uint8_t* data) {
  uint8_t* at = data;
  for (int32_t p = 0; p < h.passes; ++p) {
    const int64_t rowBytes = h.passRowBytes[p];
    if (rowBytes == 0) continue;
    const uint8_t* prior = nullptr;
    for (int32_t r = 0; r < h.passRows[p]; ++r, at += rowBytes) {
      unfilterRow(at + 1, prior, static_cast<int32_t>(rowBytes - 1), h.bytesPerPixel);
      prior = at + 1;
    }
  }
}

bool pngRowsDirect(const PngHeader& h) {
  return !h.interlace && h.depth == 8 && (h.colourType == 0 || h.colourType == 2 || h.colourType == 3) &&
         !h.paletteAlpha;
}

void pngWriteRows(ImageBuilder* b, const PngHeader& h, const uint8_t* data, uint8_t* pixels, uint8_t* alpha) {
  const int32_t format = rgbRows(h) ? kRowRgb : kRowIndexed;
  if (pngRowsDirect(h)) {
    for (int32_t y = 0; y < h.height; ++y) {
      const uint8_t* row = data + h.passRowBytes[0] * y + 1;
      if (h.colourType == 3)
        for (int32_t x = 0; x < h.width; ++x) checkPaletteIndex(h, row[x]);
      b->ops.writeRow(b, y, row, nullptr, format);
    }
    return;
  }
  const bool withAlpha = h.colourType == 4 || h.colourType == 6 || h.paletteAlpha;
  uint8_t* alphaRow = withAlpha ? alpha : nullptr;
  for (int32_t y = 0; y < h.height; ++y) {
    for (int32_t p = 0; p < h.passes; ++p) {
      const int32_t startRow = h.interlace ? kStartRow[p] : 0, rowStep = h.interlace ? kRowStep[p] : 1;
      if (h.passRowBytes[p] == 0 || y < startRow || (y - startRow) % rowStep != 0) continue;
      const uint8_t* row = data + passRowOffset(h, p, (y - startRow) / rowStep) + 1;
      const int32_t start = h.interlace ? kStartColumn[p] : 0, step = h.interlace ? kColumnStep[p] : 1;
      for (int32_t i = 0, x = start; i < h.passWidth[p]; ++i, x += step) convertPixel(h, row, i, x, pixels, alphaRow);
    }
    b->ops.writeRow(b, y, pixels, alphaRow, format);
  }
}

}  // namespace vylo::graphics
