// Logical fonts over the baked strikes: choosing a strike, the system font,
// text metrics and extents.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/wsys/baked_fonts.h"
#include "platform/wsys/gdi_font_internal.h"
#include "platform/wsys/gdi_object.h"
#include "platform/wsys/gdi_text.h"

namespace vylo::wsys {

namespace {

char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool sameFace(const char16_t* requested, const char* baked) {
  int32_t i = 0;
  for (; i < LF_FACESIZE && requested[i] != 0; ++i)
    if (baked[i] == 0 || lowerAscii(requested[i]) != lowerAscii(static_cast<char16_t>(baked[i]))) return false;
  return baked[i] == 0;
}

const char* chooseFace(const LOGFONT& font) {
  if (font.lfFaceName[0] != 0)
    for (int32_t i = 0; i < kBakedStrikeCount; ++i)
      if (sameFace(font.lfFaceName, kBakedStrikes[i].face)) return kBakedStrikes[i].face;
  const bool fixed = (font.lfPitchAndFamily & 3) == FIXED_PITCH || (font.lfPitchAndFamily & 0xF0) == FF_MODERN;
  for (int32_t i = 0; i < kBakedStrikeCount; ++i)
    if (kBakedStrikes[i].fixedPitch == (fixed ? 1 : 0)) return kBakedStrikes[i].face;
  return kBakedStrikes[0].face;
}

// How far a strike is from the requested height: em height for a negative
// request, cell height for a positive one.
int32_t heightDistance(const BakedStrike& s, int32_t height) {
  if (height < 0) return std::abs(s.pixelSize + height);
  return std::abs(s.ascent + s.descent - height);
}

}  // namespace

const BakedGlyph& bakedGlyph(const BakedStrike& strike, uint16_t ch) {
  int32_t low = 0;
  int32_t high = strike.count - 1;
  while (low <= high) {
    const int32_t middle = (low + high) >> 1;
    const uint16_t at = strike.glyphs[middle].ch;
    if (at == ch) return strike.glyphs[middle];
    if (at < ch) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return strike.missing;
}

const BakedStrike* chooseStrike(const LOGFONT& font) {
  const char* face = chooseFace(font);
  const int32_t height = font.lfHeight == 0 ? -14 : font.lfHeight;
  const int32_t weight = font.lfWeight >= 600 ? FW_BOLD : FW_NORMAL;
  const BakedStrike* best = nullptr;
  for (int32_t i = 0; i < kBakedStrikeCount; ++i) {
    const BakedStrike& s = kBakedStrikes[i];
    if (std::strcmp(s.face, face) != 0 || s.weight != weight) continue;
    if (best == nullptr || heightDistance(s, height) < heightDistance(*best, height)) best = &s;
  }
  return best != nullptr ? best : &kBakedStrikes[0];
}

HFONT CreateFontIndirect(const LOGFONT* request) {
  if (request == nullptr) return nullptr;
  auto* font = new GdiObject();
  font->kind = GdiKind::kFont;
  font->strike = chooseStrike(*request);
  font->italic = request->lfItalic != 0;
  font->underline = request->lfUnderline != 0;
  return registerGdiObject(font);
}

HGDIOBJ stockFont() {
  static GdiObject* font = [] {
    LOGFONT system{};
    system.lfHeight = -14;
    system.lfWeight = FW_NORMAL;
    auto* object = CreateFontIndirect(&system);
    object->stock = true;
    return object;
  }();
  return font;
}

const GdiObject& selectedFont(HDC dc) {
  GdiObject* font = liveGdiObject(dc->selected[kSelectedFont], GdiKind::kFont);
  return font != nullptr ? *font : *stockFont();
}

int32_t italicOverhang(const GdiObject& font) {
  return font.italic ? (font.strike->ascent + font.strike->descent - 1) >> 2 : 0;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (dc == nullptr) return 0xFFFFFFFF;
  const COLORREF previous = dc->textColor;
  dc->textColor = color & 0xFFFFFF;
  return previous;
}

int32_t SetBkMode(HDC dc, int32_t mode) {
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int32_t previous = dc->bkMode;
  dc->bkMode = mode;
  return previous;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (dc == nullptr || metrics == nullptr) return 0;
  const GdiObject& font = selectedFont(dc);
  const BakedStrike& s = *font.strike;
  TEXTMETRIC m{};
  m.tmAscent = s.ascent;
  m.tmDescent = s.descent;
  m.tmHeight = s.ascent + s.descent;
  m.tmInternalLeading = m.tmHeight - s.pixelSize;
  m.tmExternalLeading = s.pixelSize >> 3;
  m.tmAveCharWidth = bakedGlyph(s, u'x').advance;
  for (int32_t i = 0; i < s.count; ++i) m.tmMaxCharWidth = std::max<int32_t>(m.tmMaxCharWidth, s.glyphs[i].advance);
  m.tmWeight = s.weight;
  m.tmOverhang = italicOverhang(font);
  m.tmItalic = font.italic ? 1 : 0;
  m.tmUnderlined = font.underline ? 1 : 0;
  m.tmPitchAndFamily = s.fixedPitch != 0 ? FF_MODERN : static_cast<uint8_t>(FF_SWISS | VARIABLE_PITCH);
  *metrics = m;
  return 1;
}

BOOL GetTextExtentPoint32(HDC dc, const char16_t* text, int32_t count, SIZE* size) {
  if (dc == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0)) return 0;
  const BakedStrike& s = *selectedFont(dc).strike;
  int32_t width = 0;
  for (int32_t i = 0; i < count; ++i) width += bakedGlyph(s, text[i]).advance;
  size->cx = width;
  size->cy = s.ascent + s.descent;
  return 1;
}

int32_t fontObjectInfo(const GdiObject& font, int32_t bufferSize, void* buffer) {
  constexpr auto size = static_cast<int32_t>(sizeof(LOGFONT));
  if (buffer == nullptr) return size;
  if (bufferSize < size) return 0;
  LOGFONT lf{};
  if (font.strike != nullptr) {
    lf.lfHeight = -font.strike->pixelSize;
    lf.lfWeight = font.strike->weight;
    for (int32_t i = 0; i < LF_FACESIZE - 1 && font.strike->face[i] != 0; ++i)
      lf.lfFaceName[i] = static_cast<char16_t>(static_cast<unsigned char>(font.strike->face[i]));
  }
  lf.lfItalic = font.italic ? 1 : 0;
  lf.lfUnderline = font.underline ? 1 : 0;
  std::memcpy(buffer, &lf, sizeof lf);
  return size;
}

}  // namespace vylo::wsys
