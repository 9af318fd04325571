/*
 * Measures and changes windows for the display items: it fetches or derives fonts, fills with the
 * window colour and converts a wanted client size into a window size, sizeClientArea taking the
 * frame's share from frameExtra.
 */
#include "native/form/items/item_window_helpers.h"

#include "platform/wsys/controls.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/message.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"

namespace vylo::form {

using namespace vylo::wsys;

HFONT windowFont(HWND hwnd) {
  const auto answer = static_cast<uint32_t>(SendMessage(hwnd, WM_GETFONT, 0, 0));
  auto* font = reinterpret_cast<HFONT>(static_cast<uintptr_t>(answer));
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

HFONT createFontVariant(HGDIOBJ base, bool underline, int32_t weight) {
  LOGFONT lf{};
  // GetObject gives 0 when base is no usable font; the description then comes from the system
  // font, so the variant still starts from a real face.
  if (GetObject(base, sizeof lf, &lf) == 0) GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
  if (underline) lf.lfUnderline = 1;
  if (weight != 0) lf.lfWeight = weight;
  return CreateFontIndirect(&lf);
}

void fillWithWindowColour(HDC dc, const RECT& rect) {
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

SIZE frameExtra(HWND hwnd) {
  RECT window{0, 0, 0, 0};
  RECT client{0, 0, 0, 0};
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  return SIZE{window.width() - client.width(), window.height() - client.height()};
}

void sizeClientArea(HWND hwnd, int32_t width, int32_t height, bool redraw) {
  // Measured on the window as it is now: 102 x 22 outside and 100 x 20 inside give 2 and 2.
  const SIZE extra = frameExtra(hwnd);
  UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  if (!redraw) flags |= SWP_NOREDRAW;
  SetWindowPos(hwnd, nullptr, 0, 0, width + extra.cx, height + extra.cy, flags);
  if (redraw) InvalidateRect(hwnd, nullptr, 1);
}

}  // namespace vylo::form
