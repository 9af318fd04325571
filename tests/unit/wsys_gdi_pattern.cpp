#include "tests/unit/wsys_gdi_pattern.h"

#include "platform/wsys/gdi.h"
#include "tests/unit/wsys_dib_helpers.h"

namespace vylo::wsys::testing {

namespace {

void fill(HDC dc, Rect r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace

void paintGdiPattern() {
  Framebuffer& fb = Framebuffer::screen();
  {
    std::lock_guard<std::mutex> hold(fb.lock());
    fb.resize(240, 320);
  }
  HDC screen = createScreenDC(Point{0, 0}, {fb.bounds()});
  fill(screen, Rect{0, 0, 240, 320}, RGB(0, 0, 132));
  fill(screen, Rect{0, 0, 240, 20}, RGB(132, 130, 132));

  // A window at (20, 40) seeing only (20, 40)-(220, 200): the red fill starts
  // above and left of it and is cut at its corner.
  HDC window = createScreenDC(Point{20, 40}, {Rect{20, 40, 220, 200}});
  fill(window, Rect{-10, -10, 100, 60}, RGB(255, 0, 0));
  deleteScreenDC(window);

  // A 64 x 48 DIB of four quadrants.
  uint16_t* px;
  HBITMAP quadrants = makeDib16(64, 48, &px);
  HDC quadrantsDC = memoryDC(quadrants);
  fill(quadrantsDC, Rect{0, 0, 32, 24}, RGB(255, 255, 0));
  fill(quadrantsDC, Rect{32, 0, 64, 24}, RGB(0, 255, 0));
  fill(quadrantsDC, Rect{0, 24, 32, 48}, RGB(255, 255, 255));
  fill(quadrantsDC, Rect{32, 24, 64, 48}, RGB(0, 0, 255));
  BitBlt(screen, 140, 220, 64, 48, quadrantsDC, 0, 0, SRCCOPY);

  // A 32 x 32 checkerboard of 8-pixel squares, black and red through its palette.
  uint8_t* bits;
  HBITMAP checker = makeDib1(32, 32, RGB(0, 0, 0), RGB(255, 0, 0), &bits);
  for (int32_t y = 0; y < 32; y++) {
    for (int32_t byte = 0; byte < 4; byte++) bits[y * 4 + byte] = ((y / 8 + byte) % 2 == 0) ? 0xFF : 0x00;
  }
  HDC checkerDC = memoryDC(checker);
  BitBlt(screen, 30, 230, 32, 32, checkerDC, 0, 0, SRCCOPY);

  DeleteDC(quadrantsDC);
  DeleteDC(checkerDC);
  DeleteObject(quadrants);
  DeleteObject(checker);
  deleteScreenDC(screen);
}

}  // namespace vylo::wsys::testing
