// The glyph cache's platform font layer over the window system's GDI.
#include "native/graphics/glyph_platform.h"

#include <algorithm>
#include <cstring>

#include "native/graphics/glyph_cache.h"
#include "platform/wsys/dib_section.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_text.h"

namespace vylo::graphics {

namespace {

namespace ws = vylo::wsys;

struct TextBitmap {
  ws::HDC dc = nullptr;
  ws::HBITMAP bitmap = nullptr;
  uint8_t* bits = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
};
TextBitmap text;

ws::HFONT fontOf(const FontSlot* slot) { return reinterpret_cast<ws::HFONT>(slot->font); }

struct MonoInfo {
  ws::BITMAPINFOHEADER header;
  ws::RGBQUAD colors[2];
};

}  // namespace

int32_t OPL_gfx_fontKey(int32_t face, int32_t style, int32_t size) { return face | size << 8 | style; }

PlatformFont OPL_gfx_createFont(int32_t face, int32_t style, int32_t size) {
  ws::LOGFONT lf{};
  if (size < 0) {
    lf.lfHeight = std::max(size, -kLargestExplicitHeight);
  } else {
    lf.lfHeight = size == kSizeSmall ? -11 : size == kSizeLarge ? -16 : -14;
  }
  lf.lfWeight = (style & kStyleBold) != 0 ? 800 : 400;
  lf.lfItalic = (style & kStyleItalic) != 0 ? 1 : 0;
  lf.lfUnderline = (style & kStyleUnderlined) != 0 ? 1 : 0;
  static const char16_t kTahoma[] = u"Tahoma";
  if (face == kFaceMonospace) {
    lf.lfPitchAndFamily = ws::FIXED_PITCH | ws::FF_MODERN;
  } else {
    lf.lfPitchAndFamily = face == kFaceProportional ? ws::VARIABLE_PITCH | ws::FF_SWISS : 0;
    std::memcpy(lf.lfFaceName, kTahoma, sizeof kTahoma);
  }
  return reinterpret_cast<PlatformFont>(ws::CreateFontIndirect(&lf));
}

void OPL_gfx_openFont(FontSlot* slot, int32_t face, int32_t style, int32_t size) {
  slot->font = OPL_gfx_createFont(face, style, size);
  ws::SelectObject(text.dc, fontOf(slot));
  ws::TEXTMETRIC tm{};
  ws::GetTextMetrics(text.dc, &tm);
  slot->ascent = tm.tmAscent;
  slot->descent = tm.tmDescent;
  slot->leading = tm.tmExternalLeading;
}

void OPL_gfx_closeFont(FontSlot* slot) {
  ws::SelectObject(text.dc, ws::GetStockObject(ws::SYSTEM_FONT));
  ws::DeleteObject(fontOf(slot));
  slot->font = 0;
}

void OPL_gfx_growTextBitmap(int32_t width, int32_t height) {
  width = std::max((width + 7) & ~7, text.width);
  height = std::max(height, text.height);
  MonoInfo info{};
  info.header.biSize = sizeof(ws::BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = -height;
  info.header.biPlanes = 1;
  info.header.biBitCount = 1;
  info.header.biCompression = ws::BI_RGB;
  info.header.biClrUsed = 2;
  info.colors[1] = ws::RGBQUAD{255, 255, 255, 0};
  void* bits = nullptr;
  ws::HBITMAP bitmap = ws::CreateDIBSection(text.dc, reinterpret_cast<const ws::BITMAPINFO*>(&info),
                                            ws::DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return;
  ws::SelectObject(text.dc, bitmap);
  if (text.bitmap != nullptr) ws::DeleteObject(text.bitmap);
  text.bitmap = bitmap;
  text.bits = static_cast<uint8_t*>(bits);
  text.width = width;
  text.height = height;
  text.stride = ((width >> 3) + 3) & ~3;
}

void OPL_gfx_initText() {
  text = TextBitmap{};
  text.dc = ws::CreateCompatibleDC(nullptr);
  OPL_gfx_growTextBitmap(64, 32);
  ws::SetTextColor(text.dc, ws::RGB(255, 255, 255));
  ws::SetBkColor(text.dc, ws::RGB(0, 0, 0));
  ws::SetBkMode(text.dc, ws::OPAQUE);
}

void OPL_gfx_termText() {
  if (text.dc == nullptr) return;
  ws::SelectObject(text.dc, ws::GetStockObject(ws::SYSTEM_FONT));
  ws::DeleteDC(text.dc);  // lets go of the bitmap
  if (text.bitmap != nullptr) ws::DeleteObject(text.bitmap);
  text = TextBitmap{};
}

RenderedGlyph OPL_gfx_renderGlyph(FontSlot* slot, uint16_t ch) {
  ws::SelectObject(text.dc, fontOf(slot));
  const auto c = static_cast<char16_t>(ch);
  ws::SIZE extent{};
  ws::GetTextExtentPoint32(text.dc, &c, 1, &extent);
  const int32_t advance = extent.cx;
  const int32_t needWidth = ((advance + 3) * 2) & ~7;
  if (text.width < needWidth || text.height < extent.cy) OPL_gfx_growTextBitmap(needWidth, extent.cy);
  std::memset(text.bits, 0, static_cast<size_t>(text.stride) * text.height);
  ws::RECT box{0, 0, text.width, text.height};
  const int32_t rows = ws::DrawText(text.dc, &c, 1, &box, ws::DT_SINGLELINE | ws::DT_NOCLIP | ws::DT_NOPREFIX);
  // Or the byte columns over the rows; the rightmost set bit ends the ink.
  int32_t width = advance;
  for (int32_t column = text.stride - 1; column >= 0; --column) {
    uint8_t ored = 0;
    for (int32_t y = 0; y < std::min(rows, text.height); ++y) ored |= text.bits[y * text.stride + column];
    if (ored == 0) continue;
    int32_t bit = 0;
    while ((ored & (1 << bit)) == 0) ++bit;
    width = column * 8 + (7 - bit) + 1;
    break;
  }
  return RenderedGlyph{width, advance};
}

void OPL_gfx_copyGlyphBits(uint8_t* dest, int32_t rows, int32_t width) {
  const int32_t bytes = (width + 7) >> 3;
  for (int32_t y = 0; y < rows; ++y) {
    if (y < text.height) {
      std::memcpy(dest + y * bytes, text.bits + y * text.stride, static_cast<size_t>(bytes));
    } else {
      std::memset(dest + y * bytes, 0, static_cast<size_t>(bytes));
    }
  }
}

}  // namespace vylo::graphics
