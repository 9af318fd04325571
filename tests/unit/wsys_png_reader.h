// A small PNG reader for the tests: 8-bit RGB, not interlaced, any row
// filter. Checks the signature and every chunk's CRC.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace vylo::wsys::testing {

// Turns the bytes of a PNG file into plain RGB rows for comparison. decodePNG walks the chunks,
// gathers the compressed data of the IDAT chunks, inflates it in one go after IEND, and then
// undoes the row filters from the top down. Failure is reported through the error text; the size
// may already be filled in by then, so callers check error first.
struct DecodedPNG {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;  // top-down rows of R, G, B
  std::string error;         // empty when the file was read
};

inline uint32_t bigEndianAt(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For 10, 20 and 12 the
// estimate is 18, the distances are 8, 2 and 6, and the result is 20.
inline uint8_t paeth(int32_t a, int32_t b, int32_t c) {
  const int32_t p = a + b - c;
  const int32_t pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

inline DecodedPNG decodePNG(const std::vector<uint8_t>& file) {
  DecodedPNG out;
  const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) return out.error = "signature", out;
  std::vector<uint8_t> packed;
  bool ended = false;
  for (size_t at = 8; !ended;) {
    // A chunk has 12 bytes besides its data: length, type and CRC, four each.
    if (at + 12 > file.size()) return out.error = "truncated", out;
    const uint32_t size = bigEndianAt(file, at);
    if (at + 12 + size > file.size()) return out.error = "truncated chunk", out;
    const std::string type(file.begin() + at + 4, file.begin() + at + 8);
    // The CRC covers the type and the data but not the length, hence size + 4 from the type on.
    if (crc32(0, file.data() + at + 4, size + 4) != bigEndianAt(file, at + 8 + size)) return out.error = "CRC of " + type, out;
    const uint8_t* data = file.data() + at + 8;
    if (type == "IHDR") {
      out.width = static_cast<int32_t>(bigEndianAt(file, at + 8));
      out.height = static_cast<int32_t>(bigEndianAt(file, at + 12));
      if (data[8] != 8 || data[9] != 2 || data[12] != 0) return out.error = "not 8-bit RGB", out;
    } else if (type == "IDAT") {
      packed.insert(packed.end(), data, data + size);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + size;
  }
  const size_t rowBytes = 3 * static_cast<size_t>(out.width);
  // Each row carries one filter byte in front: 3 pixels make 10 bytes, not 9.
  std::vector<uint8_t> raw((rowBytes + 1) * out.height);
  uLongf rawSize = raw.size();
  if (uncompress(raw.data(), &rawSize, packed.data(), packed.size()) != Z_OK || rawSize != raw.size()) {
    return out.error = "bad image data", out;
  }
  out.rgb.assign(rowBytes * out.height, 0);
  for (int32_t y = 0; y < out.height; y++) {
    const uint8_t filter = raw[y * (rowBytes + 1)];
    const uint8_t* in = &raw[y * (rowBytes + 1) + 1];
    uint8_t* row = &out.rgb[y * rowBytes];
    const uint8_t* up = y > 0 ? row - rowBytes : nullptr;
    for (size_t i = 0; i < rowBytes; i++) {
      // Left, above and upper left, one pixel being 3 bytes. They are read from decoded output, so
      // rows and bytes must be done in order; outside the image they count as 0.
      const int32_t a = i >= 3 ? row[i - 3] : 0, b = up ? up[i] : 0, c = (up && i >= 3) ? up[i - 3] : 0;
      const int32_t predicted = filter == 0 ? 0 : filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : paeth(a, b, c);
      if (filter > 4) return out.error = "filter", out;
      // The sum wraps at 256: 250 + 10 gives 4.
      row[i] = static_cast<uint8_t>(in[i] + predicted);
    }
  }
  return out;
}

}  // namespace vylo::wsys::testing
