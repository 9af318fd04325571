// A palette's fully transparent entries become the image's key colour: each
// must then differ, as RGB565, from every opaque entry, or opaque pixels of
// that colour would vanish.
#pragma once

#include <cstdint>

namespace vylo::graphics {

// Moves the colour (0x00RRGGBB) of each entry with alpha 0 whose RGB565
// equals an opaque (alpha 255) entry's until it no longer does: one channel
// by k = 1..255 in the order +blue, +green, +red, -blue, -green, -red for
// each k; failing that all three by +k, then -k. Later transparent entries
// of the same former colour take the new one. alpha has count bytes.
void separateTransparentEntries(uint32_t* palette, const uint8_t* alpha, int32_t count);

}  // namespace vylo::graphics
