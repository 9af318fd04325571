// Natives of javax.microedition.lcdui.Font: metrics and advance sums from the
// glyph cache. Ranges are checked by subtraction, so no length near 2^31
// wraps past the array.
#include <cstdint>

#include "generated/rom_layout.h"
#include "native/graphics/glyph_cache.h"
#include "native/graphics/text_draw.h"
#include "native/graphics/java_fields.h"
#include "layout/object_layout.h"
#include "vm/upcalls.h"

using namespace vylo;
using vylo::graphics::intField;
namespace layout = vylo::romlayout::Font;

namespace {

constexpr int32_t kNullPointer = 0;
constexpr int32_t kArrayIndex = 1;
constexpr int32_t kStringIndex = 16;

int32_t advances(ObjectHeader* font, const uint16_t* chars, int32_t count) {
  return graphics::textWidth(intField(font, layout::field_face), intField(font, layout::field_style),
                             intField(font, layout::field_size), chars, count)
      .advances;
}

}  // namespace

extern "C" {

void vylo_native_Font_initMetrics(ObjectHeader* font, int32_t face, int32_t style, int32_t size) {
  if (font == nullptr) Vylo_ThrowByKind(kNullPointer);
  const graphics::FontMetrics m = graphics::fontMetrics(face, style, size);
  intField(font, layout::field_baseline) = m.ascent;
  intField(font, layout::field_height) = m.ascent + m.descent + m.leading;
}

int32_t vylo_native_Font_charWidth(ObjectHeader* self, int32_t ch) {
  const auto c = static_cast<uint16_t>(ch);
  return advances(self, &c, 1);
}

int32_t vylo_native_Font_charsWidth(ObjectHeader* self, ArrayObject* data, int32_t offset, int32_t len) {
  if (data == nullptr) Vylo_ThrowByKind(kNullPointer);
  if (offset < 0 || len < 0 || offset > data->length || len > data->length - offset) Vylo_ThrowByKind(kArrayIndex);
  if (len == 0) return 0;
  return advances(self, arrayData<uint16_t>(data) + offset, len);
}

int32_t vylo_native_Font_stringWidth(ObjectHeader* self, StringObject* str) {
  if (str == nullptr) Vylo_ThrowByKind(kNullPointer);
  return advances(self, stringChars(str), str->count);
}

int32_t vylo_native_Font_substringWidth(ObjectHeader* self, StringObject* str, int32_t offset, int32_t len) {
  if (str == nullptr) Vylo_ThrowByKind(kNullPointer);
  if (offset < 0 || len < 0 || offset > str->count || len > str->count - offset) Vylo_ThrowByKind(kStringIndex);
  if (len == 0) return 0;
  return advances(self, stringChars(str) + offset, len);
}

}  // extern "C"
