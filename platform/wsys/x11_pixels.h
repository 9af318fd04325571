// RGB565 framebuffer rows to the X server's image format: TrueColor pixels of
// 16, 24 or 32 bits in the server's byte order, each source pixel repeated
// scale times across and down (nearest neighbour).
#pragma once

#include <cstdint>
#include <vector>

namespace vylo::wsys {

struct X11PixelFormat {
  int32_t bitsPerPixel = 32;  // 16, 24 or 32
  int32_t scanlinePad = 32;   // bits each image row is padded to
  bool msbFirst = false;      // the server's image byte order
  uint32_t redMask = 0xFF0000;
  uint32_t greenMask = 0x00FF00;
  uint32_t blueMask = 0x0000FF;

  // Bytes of one image row width pixels wide.
  int32_t stride(int32_t width) const;
};

class X11PixelConverter {
 public:
  explicit X11PixelConverter(const X11PixelFormat& format);

  const X11PixelFormat& format() const { return format_; }
  // The server's pixel value for a 565 pixel (widened by replicating high bits).
  uint32_t pixel(uint16_t p565) const { return red_[p565 >> 11] | green_[(p565 >> 5) & 0x3F] | blue_[p565 & 0x1F]; }

  // Converts width x height pixels (rows srcStride pixels apart) into an image
  // of width*scale x height*scale pixels in *out, rows stride(width*scale) apart.
  void convertScaled(const uint16_t* src, int32_t srcStride, int32_t width, int32_t height, int32_t scale,
                     std::vector<uint8_t>* out) const;

 private:
  X11PixelFormat format_;
  uint32_t red_[32];
  uint32_t green_[64];
  uint32_t blue_[32];
};

// How many image rows of rowBytes fit in one PutImage request of at most
// maxRequestBytes (never fewer than one).
int32_t x11RowsPerRequest(uint32_t maxRequestBytes, int32_t rowBytes);

}  // namespace vylo::wsys
