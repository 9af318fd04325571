// DIB sections the way callers make them: a header followed by the 5-6-5
// masks or a two-colour palette.
#pragma once

#include <cstdint>

#include "platform/wsys/dib_section.h"
#include "platform/wsys/gdi.h"

namespace vylo::wsys::testing {

struct Info16 {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};

struct Info1 {
  BITMAPINFOHEADER header;
  RGBQUAD colors[2];
};

inline BITMAPINFOHEADER dibHeader(int32_t width, int32_t height, uint16_t bits, DWORD compression) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = bits;
  h.biCompression = compression;
  return h;
}

// Top-down 5-6-5 rows.
inline HBITMAP makeDib16(int32_t width, int32_t height, uint16_t** pixels) {
  Info16 info{dibHeader(width, -height, 16, BI_BITFIELDS), {0xF800, 0x07E0, 0x001F}};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  *pixels = static_cast<uint16_t*>(bits);
  return bitmap;
}

inline RGBQUAD quad(COLORREF c) { return RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0}; }

// Top-down 1-bit rows, colours of 0 and 1.
inline HBITMAP makeDib1(int32_t width, int32_t height, COLORREF zero, COLORREF one, uint8_t** bits) {
  Info1 info{dibHeader(width, -height, 1, BI_RGB), {quad(zero), quad(one)}};
  void* out = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &out, nullptr, 0);
  *bits = static_cast<uint8_t*>(out);
  return bitmap;
}

// A memory context with the bitmap selected.
inline HDC memoryDC(HBITMAP bitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  return dc;
}

}  // namespace vylo::wsys::testing
