/*
 * Builds a complete PNG in memory from 5-6-5 pixels and saves the screen with it. encodePNG565
 * expands the rows to RGB bytes, compresses them in one go with zlib and wraps the result in
 * chunks. wsys_saveScreenPNG encodes under the framebuffer's lock but writes the file after
 * releasing it, so disk work does not hold up drawing.
 */
#include "platform/wsys/png_writer.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/win_types.h"

namespace vylo::wsys {

namespace {

// Highest byte first, as PNG wants it: 320 is appended as 00 00 01 40.
void putBigEndian(std::vector<uint8_t>* out, uint32_t v) {
  for (int32_t shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

// Length, type, data and the CRC of type and data.
void putChunk(std::vector<uint8_t>* out, const char type[4], const uint8_t* data, size_t size) {
  putBigEndian(out, static_cast<uint32_t>(size));
  // An offset and not a pointer, because the inserts below may move the buffer.
  const size_t typeAt = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data, data + size);
  const uLong crc = crc32(0, out->data() + typeAt, static_cast<uInt>(size + 4));
  putBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> encodePNG565(const uint16_t* pixels, int32_t width, int32_t height, int32_t stridePixels) {
  // Each row: filter type 0, then R, G, B per pixel.
  std::vector<uint8_t> raw;
  // One filter byte and three colour bytes per pixel in each row: 240 x 320 takes 320 * 721 =
  // 230720 bytes.
  raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (int32_t y = 0; y < height; y++) {
    raw.push_back(0);
    const uint16_t* row = pixels + static_cast<ptrdiff_t>(y) * stridePixels;
    for (int32_t x = 0; x < width; x++) {
      const COLORREF c = rgbFrom565(row[x]);
      raw.push_back(GetRValue(c));
      raw.push_back(GetGValue(c));
      raw.push_back(GetBValue(c));
    }
  }
  // This is the worst case; compress2 lowers packedSize to the real length, which is why IDAT is
  // written with packedSize and not packed.size().
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  putBigEndian(&header, static_cast<uint32_t>(width));
  putBigEndian(&header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // depth 8, RGB, deflate, filter 0, no interlace
  putChunk(&png, "IHDR", header.data(), header.size());
  putChunk(&png, "IDAT", packed.data(), packedSize);
  putChunk(&png, "IEND", nullptr, 0);
  return png;
}

bool wsys_saveScreenPNG(const char* path) {
  if (path == nullptr || *path == '\0') {
    errno = EINVAL;
    return false;
  }
  std::vector<uint8_t> png;
  {
    Framebuffer& fb = Framebuffer::screen();
    std::lock_guard<std::mutex> hold(fb.lock());
    png = encodePNG565(fb.pixels(), fb.width(), fb.height(), fb.width());
  }
  // The rename at the end puts the finished file in place, so a failed write leaves an earlier
  // file at path untouched.
  const std::string temporary = std::string(path) + ".part";
  FILE* out = std::fopen(temporary.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
  // Saved because fclose may overwrite the errno of a failed fwrite.
  const int savedErrno = errno;
  // fclose comes first so that the file is closed even after a failed write; the rename is reached
  // only when both succeeded.
  if (std::fclose(out) != 0 || !written || std::rename(temporary.c_str(), path) != 0) {
    const int error = written ? errno : savedErrno;
    std::remove(temporary.c_str());
    errno = error;
    return false;
  }
  return true;
}

}  // namespace vylo::wsys
