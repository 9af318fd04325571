// What the display items share when they draw and size themselves: a
// window's font (the system font when it has none) and the underlined or
// bold font made from it, the window colour, the frame around the client
// area.
#pragma once

#include <cstdint>

#include "platform/wsys/gdi_text.h"
#include "platform/wsys/window.h"

namespace vylo::form {

// The font the window keeps (WM_GETFONT), or the system font.
wsys::HFONT windowFont(wsys::HWND hwnd);

// A new font like `base` (face, size, italic), underlined when asked and of
// the given weight (0: base's own). The caller deletes it.
wsys::HFONT createFontVariant(wsys::HGDIOBJ base, bool underline, int32_t weight);

// Fills the rectangle with the window colour.
void fillWithWindowColour(wsys::HDC dc, const wsys::RECT& rect);

// What the window's frame adds to its client area.
wsys::SIZE frameExtra(wsys::HWND hwnd);

// Resizes the window so its client area is width x height, its top left
// corner kept.
void sizeClientArea(wsys::HWND hwnd, int32_t width, int32_t height, bool redraw);

}  // namespace vylo::form
