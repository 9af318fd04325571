// The form window's protocol handlers (0x8067 to 0x8080), on the UI thread
// while the VM thread waits in the send. The item messages are in
// form_item_protocol.cpp.
#include "native/form/form_trace.h"
#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/shell.h"
#include "native/graphics/image_fields.h"
#include "native/form/items/native_ticker.h"
#include "native/form/protocol_words.h"

namespace vylo::form {

using namespace vylo::wsys;

namespace {

// Each set names the same three parts of the shell, the task bar, SIP button and start icon, so
// switching off undoes everything that switching on hid. Keep the two in step.
constexpr DWORD kFullScreenOn = SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON;   // 0x2A
constexpr DWORD kFullScreenOff = SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON;  // 0x15

}  // namespace

LRESULT FormWnd::onProtocol(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kMsgSetCurrent: return onSetCurrent(wParam, lParam);
    case kMsgAddCommand: return onAddCommand(wParam, lParam);
    case kMsgRemoveCommand: return onRemoveCommand(wParam, lParam);
    case kMsgClearScreen: return onClearScreen();
    case kMsgSetFullScreen: return onSetFullScreen(wParam, lParam);
    case kMsgFlushRegion:
      // The lParam carries a 32-bit address. Going through uint32_t keeps a high address such as
      // 0x80001000 from being sign-extended where pointers are wider. The block is used in place,
      // so it must stay alive until the send returns.
      return onFlushRegion(*reinterpret_cast<const FormBlitBlock*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam))));
    default:
      return onItemProtocol(msg, wParam, lParam);
  }
}

LRESULT FormWnd::onSetCurrent(WPARAM id, LPARAM kind) {
  if (_commandManager != nullptr) _commandManager->currentScreenId = static_cast<int32_t>(id);
  currentKind = kind;
  return 1;
}

void FormWnd::publishScreenCommands() {
  if (_commandManager != nullptr) _commandManager->SetScreenCommands(screenCommands);
}

LRESULT FormWnd::onAddCommand(WPARAM relayout, LPARAM command) {
  // The record is stored at once, but the command manager sees it only when relayout is non-zero.
  // Three commands sent with 0, 0, 1 are therefore published once, as a full list.
  screenCommands.push_back(commandRecordOf(objectOf(command)));
  if (relayout != 0) publishScreenCommands();
  return 1;
}

// The first record with the command's id goes; no command empties the list.
LRESULT FormWnd::onRemoveCommand(WPARAM relayout, LPARAM command) {
  ObjectHeader* cmd = objectOf(command);
  if (cmd == nullptr) {
    // With relayout 0 the emptied list is not published, so a caller can clear and refill it
    // without an empty set of commands showing in between.
    screenCommands.clear();
  } else {
    const int32_t id = commandRecordOf(cmd).id;
    for (auto it = screenCommands.begin(); it != screenCommands.end(); ++it) {
      if (it->id == id) {
        screenCommands.erase(it);
        // erase invalidates the iterator, so the loop must end here.
        break;
      }
    }
  }
  if (relayout != 0) publishScreenCommands();
  return 1;
}

LRESULT FormWnd::onClearScreen() {
  screenCommands.clear();
  publishScreenCommands();
  if (_commandManager != nullptr) {
    _commandManager->currentScreenId = 0;
    // This resets the command manager only; the window's own fullScreen flag is changed in
    // onSetFullScreen, which OPL_form_removeCurrent asks for before clearing.
    _commandManager->SetFullScreen(false);
  }
  if (_itemManager != nullptr) _itemManager->RemoveAllItems();
  // The items are gone by now, so the window's pointers to them are dropped together. A new
  // pointer field of this sort needs its reset here as well.
  ticker = nullptr;
  listContent = textBoxContent = nullptr;
  alertImage = nullptr;
  alertText = nullptr;
  alertIndicator = nullptr;
  rememberedFocus = nullptr;
  SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) & ~kStyleVScroll);
  InvalidateRect(hwnd, nullptr, 1);
  return 1;
}

LRESULT FormWnd::onSetFullScreen(WPARAM id, LPARAM on) {
  const bool want = on != 0;
  // A repeated request ends here, without a resize or any posted size or paint event.
  if (want == fullScreen) return 1;
  fullScreen = want;
  int32_t height;
  if (want) {
    height = screenHeight;
    SetWindowPos(hwnd, HWND_TOP, 0, 0, screenWidth, height, 0);
    SHFullScreen(hwnd, kFullScreenOn);
    if (_commandManager != nullptr) _commandManager->SetFullScreen(true);
    showTickerStrip(false);
  } else {
    SHFullScreen(hwnd, kFullScreenOff);
    RECT area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    // The soft key bar's height comes off the work area. With an area from 26 to 320 and a bar of
    // 26, the bottom becomes 294 and the window is 268 high.
    area.bottom -= softKeyBarHeight;
    height = area.height();
    MoveWindow(hwnd, area.left, area.top, area.width(), height, 1);
    if (_commandManager != nullptr) _commandManager->SetFullScreen(false);
    showTickerStrip(true);
  }
  if (id != 0) {
    // The size goes out before the paint, and height is the one chosen by the branch above.
    postSizeChanged(static_cast<int32_t>(id), screenWidth, height);
    postCanvasPaint(static_cast<int32_t>(id));
  }
  return 1;
}

void FormWnd::showTickerStrip(bool shown) {
  if (ticker == nullptr) return;
  ticker->SetStripShown(shown);
  // Showing or hiding the strip affects the room for the items, so the layout restarts from index
  // 0.
  if (_itemManager != nullptr) _itemManager->LayoutFrom(0);
}

// The image's bitmap to the same place in the window; a shown ticker's strip
// covers the canvas's top rows.
LRESULT FormWnd::onFlushRegion(const FormBlitBlock& b) {
  const graphics::ImageSurface* surface = graphics::imageSurface(b.image);
  // These tests come before GetDC, so the early return has no device context to release.
  if (surface == nullptr || surface->bitmap == 0 || memoryDC == nullptr) return 0;
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(memoryDC, reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(surface->bitmap)));
  if (ticker != nullptr && ticker->stripShown) {
    RECT client{0, 0, 0, 0};
    GetClientRect(hwnd, &client);
    const CanvasRows rows = canvasRowsBelowTicker(b.y, b.h, kTickerHeight, client.bottom);
    // A region with no rows left to show draws nothing, but still runs the clean-up below.
    if (rows.height > 0) BitBlt(dc, b.x, rows.top, b.w, rows.height, memoryDC, b.x, b.y, SRCCOPY);
  } else {
    BitBlt(dc, b.x, b.y, b.w, b.h, memoryDC, b.x, b.y, SRCCOPY);
  }
  // memoryDC is kept between calls, and GDI allows a bitmap in only one device context at a time,
  // so the image's bitmap must not stay selected.
  if (old != nullptr) SelectObject(memoryDC, old);
  ReleaseDC(hwnd, dc);
  return 0;
}

}  // namespace vylo::form
