// Painting: invalid regions, WM_PAINT and the screen contexts a window draws
// through. A context's origin is the window's client origin and its clip is
// the window's visible part (intersected, in BeginPaint, with the invalid
// region). The framebuffer's pixels move when the screen is resized, so a
// context lives only while the UI thread paints.
// When an erase was asked for, BeginPaint sends WM_ERASEBKGND with the
// context as wParam (DefWindowProc fills the update area with the class's
// background brush); fErase = 1 when that left the background unerased.
#pragma once

#include "platform/wsys/window.h"

namespace vylo::wsys {

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;  // the window still has to erase its background
  RECT rcPaint;  // client coordinates: the bounds of what is to be painted
};

// rect NULL: the whole client area. Client coordinates.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// Sends WM_PAINT at once when the window has an invalid region.
BOOL UpdateWindow(HWND hwnd);

// Validates the window; a null context when the window is gone.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// hwnd NULL: the whole screen.
HDC GetDC(HWND hwnd);
int32_t ReleaseDC(HWND hwnd, HDC dc);

}  // namespace vylo::wsys
