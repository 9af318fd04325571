// PNG image data after inflating: the Adam7 geometry, the five filters and
// the conversion of filtered rows to the builder's rows.
#pragma once

#include <cstdint>

#include "native/graphics/image_builder.h"

namespace vylo::graphics {

struct PngHeader {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 0;
  int32_t colourType = 0;
  int32_t interlace = 0;
  int32_t bytesPerPixel = 0;  // for the filters, at least 1
  int32_t passes = 1;  // 7 when interlaced
  int32_t passWidth[7] = {};
  int32_t passRows[7] = {};
  int64_t passRowBytes[7] = {};  // the filter byte included; 0 for an empty pass
  uint32_t* palette = nullptr;  // 256 entries 0xTTRRGGBB, TT = 255 - alpha
  int32_t paletteCount = 0;
  bool paletteAlpha = false;  // tRNS of a palette image with partial values
  int32_t lastTrnsIndex = -1;
};

// Fills the pass geometry from width, height, depth, colour type and
// interlace; the total filtered size, in 64 bits.
int64_t pngLayout(PngHeader* h);

// Undoes the filters of every pass in place.
void pngUnfilter(const PngHeader& h, uint8_t* data);

// Whether the filtered rows go to writeRow as they are.
bool pngRowsDirect(const PngHeader& h);

// Writes every image row. pixels holds width bytes (3 * width for colour
// types 2 and 6) and alpha width bytes; both are unused for direct rows.
void pngWriteRows(ImageBuilder* b, const PngHeader& h, const uint8_t* data, uint8_t* pixels, uint8_t* alpha);

}  // namespace vylo::graphics
