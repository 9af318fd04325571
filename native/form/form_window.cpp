/*
 * Owns the one form window: makes it, routes its messages and takes it down again. Messages enter
 * through the window procedure, which hands them to the single FormWnd object; its dispatch sends
 * the protocol range to onProtocol and the rest to a handler each. A handler that clears the
 * shared handled flag gets the default processing as well. The object outlives its window, so
 * creation sets the sizes afresh and destruction empties the fields. Input, activation and size
 * changes work on the same object, and what the form does not take itself goes on to the main
 * window.
 */
#include "native/form/form_window.h"

#include "native/form/dialog_templates.h"
#include "native/form/form_trace.h"
#include "native/form/item_manager.h"
#include "native/form/items/native_ticker.h"
#include "native/form/native_form.h"
#include "platform/wsys/owner_draw.h"
#include "native/ui/main_window.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/scroll_bar.h"
#include "platform/wsys/shell.h"

namespace vylo::form {

using namespace vylo::wsys;

namespace {

LRESULT formWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return formWindow().ProcessWindowMessage(hwnd, msg, wParam, lParam);
}

bool isCanvasKind(int32_t kind) { return kind == 5 || kind == 6; }

HWND mainWindow() { return vylo::ui::uiWindowState().mainWindow; }

}  // namespace

// The limit itself counts as narrow: a width of 320 gives 26, 321 gives 52.
int32_t softKeyBarHeightFor(int32_t screenWidth) { return screenWidth > 320 ? 52 : 26; }

FormWnd::FormWnd() {
  screenWidth = GetSystemMetrics(SM_CXSCREEN);
  screenHeight = GetSystemMetrics(SM_CYSCREEN);
  softKeyBarHeight = topBarHeight = softKeyBarHeightFor(screenWidth);
}

FormWnd& formWindow() {
  static auto* window = new FormWnd();  // the UI thread may outlive static destruction
  return *window;
}

HWND createFormWindow() {
  FormWnd& f = formWindow();
  // The screen may have been sized since the object was made.
  f.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  f.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  f.softKeyBarHeight = f.topBarHeight = softKeyBarHeightFor(f.screenWidth);
  // Recorded before the window exists, so a WM_SIZE sent during creation finds the screen
  // unchanged and onSize returns early.
  f.placedWidth = f.screenWidth;
  f.placedHeight = f.screenHeight;
  f.fullScreen = false;
  f.currentKind = 0;
  WNDCLASS wc;
  wc.lpfnWndProc = formWndProc;
  // Made once and kept for good, since the registered class goes on using it after this call.
  static HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  wc.hbrBackground = background;
  wc.lpszClassName = u"Vylo_NativeUI";
  RegisterClass(&wc);  // a later UI thread finds it registered
  registerFormDialogTemplates();
  startShell();  // its top bar takes the top of the work area
  RECT area;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  // With a screen 240 wide and a work area ending at 320, the window ends at 294 and leaves 26 for
  // the soft keys.
  area.bottom -= f.softKeyBarHeight;
  HWND hwnd = CreateWindowEx(0, u"Vylo_NativeUI", u"", WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, area.left,
                             area.top, area.width(), area.height(), nullptr, nullptr, nullptr, nullptr);
  if (hwnd == nullptr) return nullptr;
  // Set only after creation succeeded: while it is null, OPL_ui_forwardRequest answers -1.
  g_formWnd = hwnd;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  SetFocus(hwnd);  // keys come here, not to the shell's bars above it
  return hwnd;
}

LRESULT FormWnd::ProcessWindowMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A handler may send messages that come back here: each keeps its own flag.
  const bool saved = handled;
  // Taken here because CreateWindowEx has not returned yet, and onCreate already needs the handle
  // for its DC and both managers.
  if (msg == WM_CREATE) hwnd = window;
  handled = true;
  LRESULT result = dispatch(msg, wParam, lParam);
  // The default procedure's result replaces the handler's, so what a handler returns after
  // clearing the flag is lost.
  if (!handled) result = DefWindowProc(window, msg, wParam, lParam);
  handled = saved;
  return result;
}

LRESULT FormWnd::dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
  // One range test covers 0x8067 to 0x8080. The raise and destroy messages, 0x8065 and 0x8066, lie
  // just below it and must stay outside to reach the switch.
  if (msg >= kMsgSetCurrent && msg <= kMsgSetItemLabel) {
    traceMessage(msg, wParam, lParam);
    return onProtocol(msg, wParam, lParam);
  }
  switch (msg) {
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM: {
      // The items answer their own controls' requests.
      LRESULT reflected = 0;
      if (ReflectNotification(hwnd, msg, wParam, lParam, &reflected)) return reflected;
      // No item claimed the request, so it gets the default answer.
      handled = false;
      return 0;
    }
    case WM_CREATE: return onCreate();
    case WM_DESTROY: return onDestroy();
    case WM_ACTIVATE: return onActivate(wParam, lParam);
    case kMsgCommand: return onCommand(wParam, lParam);
    case kMsgHotKey: return onHotKey(wParam, lParam);
    case kMsgCopyData: return onCopyData(lParam);
    case WM_PAINT: return onPaint();
    case kMsgHelp: return onHelp(wParam, lParam);
    case kMsgSetText:
      traceMessage(msg, wParam, lParam);
      return onSetText(lParam);
    case kMsgDestroyFormWindow:
      DestroyWindow(hwnd);
      return 0;
    case kMsgRaise:
      traceLine("raise");
      SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
      return 0;
    case WM_VSCROLL: return onVScroll(wParam);
    case WM_SIZE: return onSize();
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      return onInput(msg, wParam, lParam);
    case WM_CLOSE:
      return forwardToMainWindow(msg, wParam, lParam);
    default:
      handled = false;
      return 0;
  }
}

LRESULT FormWnd::onCreate() {
  HDC dc = GetDC(hwnd);
  _commandManager = new CommandManager(hwnd);  // the manager publishes itself as g_commandManager
  _itemManager = new ItemManager(hwnd);
  memoryDC = CreateCompatibleDC(dc);
  ReleaseDC(hwnd, dc);
  return 0;
}

// Items are removed while their manager still exists, and the pointers to them are cleared with
// it, so a window made later on this same object does not meet stale ones.
LRESULT FormWnd::onDestroy() {
  if (memoryDC != nullptr) DeleteDC(memoryDC);
  memoryDC = nullptr;
  if (_itemManager != nullptr) _itemManager->RemoveAllItems();
  delete _itemManager;
  _itemManager = nullptr;
  ticker = nullptr;
  listContent = textBoxContent = nullptr;
  alertImage = nullptr;
  alertText = nullptr;
  delete _commandManager;
  _commandManager = nullptr;
  screenCommands.clear();
  keyChars.clear();
  pendingKeyVk = 0;
  pendingKeyCode = 0;
  g_formWnd = nullptr;
  // This only marks the queue for quitting; the send to the main window below still runs before
  // the loop ends.
  PostQuitMessage(0);
  HWND main = mainWindow();
  if (main != nullptr) SendMessage(main, WM_DESTROY, 0, 0);
  return 0;
}

LRESULT FormWnd::onSize() {
  // Survives the messages that the moves below send back here, because ProcessWindowMessage
  // restores the flag after each nested call.
  handled = false;
  const int32_t w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  if (w == placedWidth && h == placedHeight) return 0;  // a size of our own making
  // Stored before the window is moved: the WM_SIZE that the move causes then matches and stops at
  // the test above instead of laying out again.
  placedWidth = w;
  placedHeight = h;
  screenWidth = w;
  screenHeight = h;
  softKeyBarHeight = topBarHeight = softKeyBarHeightFor(w);
  if (fullScreen) {
    SetWindowPos(hwnd, HWND_TOP, 0, 0, w, h, 0);
  } else {
    RECT area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    area.bottom -= softKeyBarHeight;
    MoveWindow(hwnd, area.left, area.top, area.width(), area.height(), 1);
  }
  if (ticker != nullptr) ticker->SetStripShown(ticker->stripShown);  // across the new width
  if (_itemManager != nullptr) {
    // Widths come first, so that the layout from index 0 onwards places the items at their new
    // width.
    _itemManager->UpdateItemWidth();
    _itemManager->LayoutFrom(0);
  }
  InvalidateRect(hwnd, nullptr, 1);
  return 0;
}

// A canvas repaints itself in Java; the window only validates.
LRESULT FormWnd::onPaint() {
  if (isCanvasKind(currentKind)) postCanvasPaint(_commandManager != nullptr ? _commandManager->currentScreenId : 0);
  // The default procedure validates the window; without it WM_PAINT would keep coming back.
  handled = false;
  return 0;
}

LRESULT FormWnd::onHelp(WPARAM wParam, LPARAM lParam) {
  HWND main = mainWindow();
  if (main != nullptr) SendMessage(main, kMsgHelp, wParam, lParam);
  return 1;
}

LRESULT FormWnd::onSetText(LPARAM lParam) {
  const auto* text = reinterpret_cast<const char16_t*>(static_cast<uintptr_t>(lParam));
  return SetWindowText(hwnd, text != nullptr ? text : u"Java");
}

// Input the form's screens do not take yet goes where it went before the
// form window: to the main window, the pen in screen coordinates.
LRESULT FormWnd::forwardToMainWindow(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND main = mainWindow();
  if (main == nullptr) return 0;
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_MOUSEMOVE) {
    // The coordinates are read as signed, so a captured pen left of or above the window stays
    // negative. With the client area's origin at (0, 26) on the screen, (10, 20) becomes (10, 46).
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &p);
    lParam = MAKELPARAM(p.x, p.y);
  }
  return SendMessage(main, msg, wParam, lParam);
}

void FormWnd::postCanvasPaint(int32_t screenId) {
  traceUpcall(18, "paint", std::to_string(screenId));
  OPL_form_postCanvasPaint(screenId);
}

void FormWnd::postSizeChanged(int32_t screenId, int32_t width, int32_t height) {
  traceUpcall(24, "sizeChanged", std::to_string(screenId) + " " + std::to_string(width) + " " + std::to_string(height));
  OPL_form_postSizeChanged(screenId, width, height);
}

}  // namespace vylo::form
