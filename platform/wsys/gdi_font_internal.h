// What the font and text files of the GDI share. Internal to them.
#pragma once

#include <cstdint>

#include "platform/wsys/baked_fonts.h"
#include "platform/wsys/gdi_object.h"
#include "platform/wsys/gdi_text.h"

namespace vylo::wsys {

const BakedStrike* chooseStrike(const LOGFONT& font);
// The font selected into the context, or the system font.
const GdiObject& selectedFont(HDC dc);
// Columns an italic glyph's top row is pushed right by the shear.
int32_t italicOverhang(const GdiObject& font);
// GetObject of a font: the LOGFONT that chooses the same strike.
int32_t fontObjectInfo(const GdiObject& font, int32_t bufferSize, void* buffer);

}  // namespace vylo::wsys
