// Fonts and text: logical fonts made from the baked strikes, their metrics
// and extents, ExtTextOut into 1-bit and 16-bit surfaces, and DrawText's
// line layout. Characters are UTF-16 code units.
#pragma once

#include <cstdint>

#include "platform/wsys/win_types.h"

namespace vylo::wsys {

using HFONT = GdiObject*;

constexpr int32_t SYSTEM_FONT = 13;

constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;

// lfPitchAndFamily: pitch in the low bits, family in the high nibble.
constexpr uint8_t DEFAULT_PITCH = 0;
constexpr uint8_t FIXED_PITCH = 1;
constexpr uint8_t VARIABLE_PITCH = 2;
constexpr uint8_t FF_DONTCARE = 0x00;
constexpr uint8_t FF_ROMAN = 0x10;
constexpr uint8_t FF_SWISS = 0x20;
constexpr uint8_t FF_MODERN = 0x30;

constexpr int32_t LF_FACESIZE = 32;

struct LOGFONT {
  int32_t lfHeight;  // < 0: character (em) height in pixels; > 0: cell height; 0: the default
  int32_t lfWidth;
  int32_t lfEscapement;
  int32_t lfOrientation;
  int32_t lfWeight;  // 600 and above choose the bold strike
  uint8_t lfItalic;
  uint8_t lfUnderline;
  uint8_t lfStrikeOut;
  uint8_t lfCharSet;
  uint8_t lfOutPrecision;
  uint8_t lfClipPrecision;
  uint8_t lfQuality;
  uint8_t lfPitchAndFamily;
  char16_t lfFaceName[LF_FACESIZE];
};

struct TEXTMETRIC {
  int32_t tmHeight;  // ascent + descent
  int32_t tmAscent;
  int32_t tmDescent;
  int32_t tmInternalLeading;
  int32_t tmExternalLeading;
  int32_t tmAveCharWidth;
  int32_t tmMaxCharWidth;
  int32_t tmWeight;
  int32_t tmOverhang;  // italic's shear reaches this far past the last advance
  uint8_t tmItalic;
  uint8_t tmUnderlined;
  uint8_t tmPitchAndFamily;
};

struct SIZE {
  int32_t cx;
  int32_t cy;
};

// SetBkMode
constexpr int32_t TRANSPARENT = 1;
constexpr int32_t OPAQUE = 2;

// ExtTextOut options
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// DrawText formats
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// Chooses the nearest baked strike for the face (by name, else fixed pitch or
// the modern family for the monospaced strikes, else Tahoma), height and
// weight. Italic is the strike sheared; underline is drawn on the strike's
// underline row. Null for a null request.
HFONT CreateFontIndirect(const LOGFONT* font);

COLORREF SetTextColor(HDC dc, COLORREF color);
int32_t SetBkMode(HDC dc, int32_t mode);

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
// The sum of the advances and the cell height.
BOOL GetTextExtentPoint32(HDC dc, const char16_t* text, int32_t count, SIZE* size);
// Draws the text with its cell's top-left corner at (x, y) in the text colour;
// an OPAQUE background mode fills the cells with the background colour first.
// ETO_OPAQUE fills rect with the background colour, ETO_CLIPPED clips to it.
// dx, when given, holds each character's advance.
BOOL ExtTextOut(HDC dc, int32_t x, int32_t y, UINT options, const RECT* rect, const char16_t* text, UINT count,
                const int32_t* dx);
// Lays the text out in rect: lines end at '\n' (unless SINGLELINE) and, with
// WORDBREAK, at the last space that keeps the line inside the rectangle.
// CALCRECT only sets rect's right and bottom to the text's extent. Returns
// the height of the text; count -1 reads up to a 0 character.
int32_t DrawText(HDC dc, const char16_t* text, int32_t count, RECT* rect, UINT format);

}  // namespace vylo::wsys
