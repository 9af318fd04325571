// The handle and value types of the window system's Win32-shaped API, shared
// by windows, messages and GDI. Handles are opaque pointers owned by the
// window system; 0 (nullptr) is never a valid handle.
#pragma once

#include <cstdint>

#include "platform/wsys/geometry.h"

namespace vylo::wsys {

struct Window;
struct DeviceContext;
struct GdiObject;

using HWND = Window*;
using HDC = DeviceContext*;
using HGDIOBJ = GdiObject*;
using HBITMAP = GdiObject*;
using HBRUSH = GdiObject*;

using UINT = uint32_t;
using WPARAM = uint32_t;
using LPARAM = int32_t;
using LRESULT = int32_t;
using BOOL = int32_t;
using DWORD = uint32_t;
using COLORREF = uint32_t;  // 0x00BBGGRR
using RECT = Rect;
using POINT = Point;

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(b) << 16;
}
constexpr uint8_t GetRValue(COLORREF c) { return static_cast<uint8_t>(c); }
constexpr uint8_t GetGValue(COLORREF c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t GetBValue(COLORREF c) { return static_cast<uint8_t>(c >> 16); }

// 8-8-8 to 5-6-5 and back; widening replicates the high bits into the low ones.
constexpr uint16_t rgbTo565(COLORREF c) {
  return static_cast<uint16_t>((GetRValue(c) >> 3) << 11 | (GetGValue(c) >> 2) << 5 | GetBValue(c) >> 3);
}
constexpr COLORREF rgbFrom565(uint16_t p) {
  return RGB(static_cast<uint8_t>((p >> 11) << 3 | (p >> 13)), static_cast<uint8_t>(((p >> 5) & 0x3F) << 2 | ((p >> 9) & 3)),
             static_cast<uint8_t>((p & 0x1F) << 3 | ((p >> 2) & 7)));
}

}  // namespace vylo::wsys
