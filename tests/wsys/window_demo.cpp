// Stands for the runtime's main window: a full-screen top-level window and a
// child, painted with fills and a blitted DIB, run by a message loop, with
// the front end started the way the runtime starts it. Prints "window 0x..."
// first when the X11 front end shows it, then one line for each message of
// interest its procedures get. WM_CLOSE destroys the main window and ends
// the loop (exit status 0); a failed input script ends it with status 1.
#include <cstdio>
#include <string>

#include "platform/wsys/front_end.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/message.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "tests/unit/wsys_dib_helpers.h"

using namespace vylo::wsys;

namespace {

constexpr UINT kScriptFailed = WM_APP + 1;

HBITMAP gradient = nullptr;  // 64 x 48, red across, green down

void say(const char* who, const char* what, const std::string& detail = "") {
  std::printf("%s %s%s%s\n", who, what, detail.empty() ? "" : " ", detail.c_str());
  std::fflush(stdout);
}

std::string format(const char* pattern, int32_t a, int32_t b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

void fill(HDC dc, Rect r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// The messages both windows log.
void logged(const char* who, UINT msg, WPARAM wParam, LPARAM lParam) {
  const int32_t repeat = (static_cast<uint32_t>(lParam) >> 30) & 1;
  const std::string point = format("%d,%d", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (msg) {
    case WM_KEYDOWN: say(who, "WM_KEYDOWN", format("0x%02x repeat %d", wParam, repeat)); break;
    case WM_KEYUP: say(who, "WM_KEYUP", format("0x%02x repeat %d", wParam, repeat)); break;
    case WM_CHAR: say(who, "WM_CHAR", format("0x%04x repeat %d", wParam, repeat)); break;
    case WM_LBUTTONDOWN: say(who, "WM_LBUTTONDOWN", point); break;
    case WM_MOUSEMOVE: say(who, "WM_MOUSEMOVE", point); break;
    case WM_LBUTTONUP: say(who, "WM_LBUTTONUP", point); break;
    case WM_SIZE: say(who, "WM_SIZE", format("%dx%d", LOWORD(lParam), HIWORD(lParam))); break;
    case WM_ACTIVATE: say(who, "WM_ACTIVATE", format("%d", LOWORD(wParam))); break;
    case WM_CLOSE: say(who, "WM_CLOSE"); break;
    default: break;
  }
}

// The class brush (navy) is the background; a grey bar on top, a red block.
LRESULT mainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  logged("main", msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client;
      GetClientRect(hwnd, &client);
      fill(dc, Rect{0, 0, client.right, 20}, RGB(132, 130, 132));
      fill(dc, Rect{150, 200, 220, 300}, RGB(255, 0, 0));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, 1);
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Yellow background, the gradient DIB blitted at (8, 8).
LRESULT childProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  logged("child", msg, wParam, lParam);
  if (msg != WM_PAINT) return DefWindowProc(hwnd, msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, gradient);
  BitBlt(dc, 8, 8, 64, 48, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  EndPaint(hwnd, &ps);
  return 0;
}

void registerClass(LPCWSTR name, WNDPROC proc, COLORREF background) {
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.hbrBackground = CreateSolidBrush(background);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace

int main() {
  const DWORD uiThread = GetCurrentThreadId();
  // Waiting in the queue until the loop runs, it keeps the script's first
  // "idle" from passing before the windows exist.
  PostMessage(nullptr, WM_NULL, 0, 0);
  std::string error;
  if (!startFrontEnd(
          [uiThread](const std::string& problem) {
            if (problem.empty()) return;
            std::fprintf(stderr, "window-demo: %s\n", problem.c_str());
            PostThreadMessage(uiThread, kScriptFailed, 0, 0);
          },
          &error)) {
    std::fprintf(stderr, "window-demo: %s\n", error.c_str());
    return 2;
  }
  if (frontEndWindow() != 0) {
    std::printf("window 0x%x\n", frontEndWindow());
    std::fflush(stdout);
  }

  uint16_t* pixels;
  gradient = vylo::wsys::testing::makeDib16(64, 48, &pixels);
  for (int32_t y = 0; y < 48; y++) {
    for (int32_t x = 0; x < 64; x++) pixels[y * 64 + x] = rgbTo565(RGB(x * 4, y * 5, 128));
  }
  registerClass(u"DemoMain", mainProc, RGB(0, 0, 132));
  registerClass(u"DemoChild", childProc, RGB(255, 255, 0));
  HWND main = CreateWindow(u"DemoMain", u"Demo", WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                           GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
  CreateWindow(u"DemoChild", u"", WS_VISIBLE | WS_CHILD, 20, 60, 120, 90, main, nullptr, nullptr, nullptr);

  MSG msg;
  int status = 0;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    if (msg.hwnd == nullptr && msg.message == kScriptFailed) {
      status = 1;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  stopFrontEnd();
  say("loop", "ended");
  return status;
}
