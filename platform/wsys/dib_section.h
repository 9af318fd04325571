// DIB sections: bitmaps whose pixels the caller writes directly. Two shapes
// are made: 16 bits per pixel with the 5-6-5 masks (BI_BITFIELDS), and 1 bit
// per pixel with a two-colour palette. A negative height asks for top-down
// rows (the first row in memory is the top one); rows are padded to 4 bytes.
#pragma once

#include <cstdint>

#include "platform/wsys/win_types.h"

namespace vylo::wsys {

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER {
  DWORD biSize;  // sizeof(BITMAPINFOHEADER)
  int32_t biWidth;
  int32_t biHeight;  // negative: top-down rows
  uint16_t biPlanes;  // 1
  uint16_t biBitCount;  // 16 or 1
  DWORD biCompression;  // BI_BITFIELDS for 16, BI_RGB for 1
  DWORD biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  DWORD biClrUsed;  // 0 or 2 for 1 bit
  DWORD biClrImportant;
};

struct RGBQUAD {
  uint8_t rgbBlue;
  uint8_t rgbGreen;
  uint8_t rgbRed;
  uint8_t rgbReserved;
};

// The header is followed by the three masks (red, green, blue) of a
// BI_BITFIELDS bitmap or by the palette of a 1-bit one; callers declare a
// struct with room for them and pass it as a BITMAPINFO.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

// Null for any other shape. *bits gets the pixels, owned by the bitmap.
// section and offset (file mappings) must be null and 0.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);

}  // namespace vylo::wsys
