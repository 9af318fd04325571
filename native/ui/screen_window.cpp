#include "native/ui/screen_window.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "native/ui/main_window.h"
#include "platform/wsys/dib_section.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/message.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"

namespace vylo::ui {

using namespace vylo::wsys;

namespace {

constexpr UINT kMsgRepaint = WM_APP + 0x31;  // to the screen window: lParam a RECT*

struct ScreenPicture {
  std::mutex lock;  // the pixels: written by the VM thread, read by WM_PAINT
  HBITMAP bitmap = nullptr;
  uint16_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  HWND window = nullptr;  // UI thread
};

ScreenPicture& picture() {
  static auto* p = new ScreenPicture;
  return *p;
}

struct Info16 {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};

// Under the lock: a black top-down 5-6-5 picture of the screen's size.
void ensureBitmap(ScreenPicture& p) {
  if (p.bitmap != nullptr) return;
  p.width = GetSystemMetrics(SM_CXSCREEN);
  p.height = GetSystemMetrics(SM_CYSCREEN);
  Info16 info{};
  info.header.biSize = sizeof info.header;
  info.header.biWidth = p.width;
  info.header.biHeight = -p.height;
  info.header.biPlanes = 1;
  info.header.biBitCount = 16;
  info.header.biCompression = BI_BITFIELDS;
  info.masks[0] = 0xF800;
  info.masks[1] = 0x07E0;
  info.masks[2] = 0x001F;
  void* bits = nullptr;
  p.bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  p.pixels = static_cast<uint16_t*>(bits);
  if (p.pixels != nullptr) std::memset(p.pixels, 0, static_cast<size_t>(p.width) * p.height * 2);
}

LRESULT screenWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ScreenPicture& p = picture();
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      {
        std::lock_guard<std::mutex> held(p.lock);
        if (p.bitmap != nullptr) {
          HDC source = CreateCompatibleDC(dc);
          HGDIOBJ old = SelectObject(source, p.bitmap);
          BitBlt(dc, 0, 0, p.width, p.height, source, 0, 0, SRCCOPY);
          SelectObject(source, old);
          DeleteDC(source);
        }
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case kMsgRepaint:
      InvalidateRect(hwnd, reinterpret_cast<const RECT*>(lParam), 0);
      UpdateWindow(hwnd);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_CLOSE: {
      HWND main = uiWindowState().mainWindow;
      if (main != nullptr) return SendMessage(main, msg, wParam, lParam);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void screenWindowCommand(bool show) {
  ScreenPicture& p = picture();
  if (p.window == nullptr || !IsWindow(p.window)) {
    {
      std::lock_guard<std::mutex> held(p.lock);
      ensureBitmap(p);
    }
    WNDCLASS wc;
    wc.lpfnWndProc = screenWndProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = u"VyloScreen";
    RegisterClass(&wc);
    p.window = CreateWindow(u"VyloScreen", u"", 0, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                            GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
  }
  if (p.window == nullptr) return;
  ShowWindow(p.window, show ? SW_SHOWNA : SW_HIDE);
  if (show) UpdateWindow(p.window);
}

void showScreenWindow(bool show) {
  HWND main = uiWindowState().mainWindow;
  if (main != nullptr) SendMessage(main, kMsgScreenWindow, show ? 1 : 0, 0);
}

void flushToScreenWindow(const uint16_t* rows, int32_t stride, int32_t width, int32_t height, int32_t x, int32_t y,
                         int32_t w, int32_t h) {
  ScreenPicture& p = picture();
  RECT area;
  {
    std::lock_guard<std::mutex> held(p.lock);
    ensureBitmap(p);
    if (p.pixels == nullptr) return;
    const int32_t x1 = std::max(0, x);
    const int32_t y1 = std::max(0, y);
    const int32_t x2 = std::min({x + w, width, p.width});
    const int32_t y2 = std::min({y + h, height, p.height});
    if (x1 >= x2 || y1 >= y2) return;
    for (int32_t row = y1; row < y2; row++) {
      const auto* from = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(rows) + row * stride);
      std::memcpy(p.pixels + row * p.width + x1, from + x1, static_cast<size_t>(x2 - x1) * 2);
    }
    area = RECT{x1, y1, x2, y2};
  }
  HWND window = p.window;
  if (window != nullptr) SendMessage(window, kMsgRepaint, 0, reinterpret_cast<LPARAM>(&area));
}

}  // namespace vylo::ui
