// The GDI the surfaces need: bitmaps (DIB sections), brushes, memory
// contexts, SelectObject, DeleteObject, BitBlt and FillRect, under the
// handset's names. Objects belong to the thread that draws with them (the UI
// thread); handles are checked, so a deleted or foreign handle fails the call
// instead of touching freed memory.
#pragma once

#include <cstdint>

#include "platform/wsys/device_context.h"
#include "platform/wsys/win_types.h"

namespace vylo::wsys {

// GetStockObject
constexpr int32_t WHITE_BRUSH = 0;
constexpr int32_t LTGRAY_BRUSH = 1;
constexpr int32_t GRAY_BRUSH = 2;
constexpr int32_t DKGRAY_BRUSH = 3;
constexpr int32_t BLACK_BRUSH = 4;
constexpr int32_t NULL_BRUSH = 5;
constexpr int32_t HOLLOW_BRUSH = NULL_BRUSH;

// BitBlt raster operations (the source, destination and pattern codes of the handset).
constexpr DWORD SRCCOPY = 0x00CC0020;    // D = S
constexpr DWORD SRCPAINT = 0x00EE0086;   // D = S | D
constexpr DWORD SRCAND = 0x008800C6;     // D = S & D
constexpr DWORD SRCINVERT = 0x00660046;  // D = S ^ D
constexpr DWORD PATCOPY = 0x00F00021;    // D = the selected brush
constexpr DWORD BLACKNESS = 0x00000042;  // D = 0
constexpr DWORD WHITENESS = 0x00FF0062;  // D = all ones

// GetObject of a bitmap.
struct BITMAP {
  int32_t bmType;  // 0
  int32_t bmWidth;
  int32_t bmHeight;
  int32_t bmWidthBytes;  // bytes of one row (a multiple of 4 for DIB sections)
  uint16_t bmPlanes;     // 1
  uint16_t bmBitsPixel;  // 1 or 16
  void* bmBits;          // the first row in memory
};

HBRUSH CreateSolidBrush(COLORREF color);
HGDIOBJ GetStockObject(int32_t which);
// Fails (FALSE) for an object selected into a context; stock objects stay.
BOOL DeleteObject(HGDIOBJ object);
// A bitmap fills a BITMAP, a font a LOGFONT (gdi_text.h); returns the size
// written, or with buffer null the size needed. 0 for anything else.
int32_t GetObject(HGDIOBJ object, int32_t bufferSize, void* buffer);

// A memory context; a fresh one has a 1 x 1 monochrome bitmap selected.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Returns the object of the same kind selected before, or null on failure (a
// bitmap into a screen context, or a bitmap already selected elsewhere).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// The colour that 16-to-1 blits turn into 1 bits; white unless set.
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);

BOOL BitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX,
            int32_t sourceY, DWORD rop);
int32_t FillRect(HDC dc, const RECT* rect, HBRUSH brush);

}  // namespace vylo::wsys
