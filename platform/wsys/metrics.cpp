#include "platform/wsys/metrics.h"

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/shell_internal.h"

namespace vylo::wsys {

namespace {

// Narrow enough for a 240-pixel screen, wide enough for the pen.
constexpr int32_t kScrollBarWidth = 13;

// The handset's light theme.
constexpr COLORREF kTheme[] = {
    RGB(0xC0, 0xC0, 0xC0),  // scroll bar
    RGB(0x00, 0x80, 0x80),  // background
    RGB(0x00, 0x00, 0x80),  // active caption
    RGB(0x80, 0x80, 0x80),  // inactive caption
    RGB(0xFF, 0xFF, 0xFF),  // menu
    RGB(0xFF, 0xFF, 0xFF),  // window
    RGB(0x00, 0x00, 0x00),  // window frame
    RGB(0x00, 0x00, 0x00),  // menu text
    RGB(0x00, 0x00, 0x00),  // window text
    RGB(0xFF, 0xFF, 0xFF),  // caption text
    RGB(0xC0, 0xC0, 0xC0),  // active border
    RGB(0xC0, 0xC0, 0xC0),  // inactive border
    RGB(0x80, 0x80, 0x80),  // application workspace
    RGB(0x00, 0x00, 0x80),  // highlight
    RGB(0xFF, 0xFF, 0xFF),  // highlight text
    RGB(0xC0, 0xC0, 0xC0),  // button face
    RGB(0x80, 0x80, 0x80),  // button shadow
    RGB(0x80, 0x80, 0x80),  // grey text
    RGB(0x00, 0x00, 0x00),  // button text
    RGB(0xC0, 0xC0, 0xC0),  // inactive caption text
    RGB(0xFF, 0xFF, 0xFF),  // button highlight
    RGB(0x40, 0x40, 0x40),  // dark shadow of 3-D elements
};

}  // namespace

int32_t GetSystemMetrics(int32_t index) {
  Framebuffer& fb = Framebuffer::screen();
  switch (index) {
    case SM_CXSCREEN: return fb.width();
    case SM_CYSCREEN: return fb.height();
    case SM_CXVSCROLL: return kScrollBarWidth;
    case SM_CYVSCROLL: return kScrollBarWidth;  // square arrow buttons
    default: return 0;
  }
}

COLORREF GetSysColor(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(sizeof kTheme / sizeof kTheme[0])) return 0;
  return kTheme[index];
}

Rect workArea() {
  Rect screen = Framebuffer::screen().bounds();
  screen.top += topBarReserve();
  return screen;
}

BOOL SystemParametersInfo(UINT action, UINT, void* param, UINT) {
  if (action != SPI_GETWORKAREA || param == nullptr) return 0;
  *static_cast<RECT*>(param) = workArea();
  return 1;
}

}  // namespace vylo::wsys
