// The form window's input: a canvas's keys, characters and pen as upcalls,
// commands, activation, hot keys, the message filter and the install
// requests of later starts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "native/form/form_trace.h"
#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "native/form/native_form.h"
#include "native/ui/key_tables.h"
#include "native/ui/main_window.h"
#include "platform/clock.h"
#include "platform/wsys/input.h"
#include "platform/wsys/controls.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/scroll_bar.h"
#include "platform/wsys/shell.h"
#include "platform/wsys/window_tree.h"

namespace vylo::form {

using namespace vylo::wsys;

namespace {

constexpr DWORD kFullScreenOn = SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON;
constexpr WPARAM kActivatedByClick = 2;

HWND mainWindow() { return vylo::ui::uiWindowState().mainWindow; }

bool isCanvasKind(int32_t kind) { return kind == 5 || kind == 6; }

constexpr int32_t kPressed = 0;
constexpr int32_t kRepeated = 1;
constexpr int32_t kReleased = 2;
constexpr int32_t kDragged = 1;
constexpr int32_t kSoftKey1 = -6;
constexpr int32_t kSoftKey2 = -7;

// Bit 30 of the key data: the key was down before (an auto-repeat).
int32_t pressKind(LPARAM keyData) { return (static_cast<uint32_t>(keyData) & (1u << 30)) != 0 ? kRepeated : kPressed; }

int32_t translate(WPARAM virtualKey) {
  return OPL_ui_translateKey(static_cast<int32_t>(virtualKey), GetKeyState(ui::kVkShift) < 0 ? 1 : 0);
}

// Characters a canvas takes as key codes of their own or not at all.
bool ignoredCharacter(WPARAM ch) {
  return (ch >= '0' && ch <= '9') || ch == 8 || ch == 13 || ch == static_cast<WPARAM>(vk::kAction);
}

std::u16string lowerAscii(std::u16string s) {
  for (char16_t& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char16_t>(c - 'A' + 'a');
  return s;
}

// Back deletes a character in an edit control.
bool isEditWindow(HWND w) {
  std::u16string name;
  {
    std::lock_guard<std::mutex> held(windowSystem().lock);
    if (w == nullptr || !isLive(w)) return false;
    name = w->className;
  }
  return lowerAscii(name) == u"edit" || name == u"CAPEDIT" || name == u"VyloTextBox" || name == u"VyloTextField";
}

}  // namespace

LRESULT FormWnd::onInput(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!isCanvasKind(currentKind)) {
    // Keys belong to the window that has the focus when they are handled,
    // not when they were queued: an item may have taken it meanwhile.
    HWND focus = GetFocus();
    const bool keyMessage = msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR;
    if (keyMessage && focus != nullptr && focus != hwnd && GetParent(focus) == hwnd)
      return SendMessage(focus, msg, wParam, lParam);
    if (msg == WM_KEYDOWN && wParam == static_cast<WPARAM>(vk::kDown) && focusFirstItem()) return 0;
    return forwardToMainWindow(msg, wParam, lParam);
  }
  switch (msg) {
    case WM_KEYDOWN: onCanvasKeyDown(wParam, lParam); break;
    case WM_CHAR: onCanvasChar(wParam, lParam); break;
    case WM_KEYUP: onCanvasKeyUp(wParam, lParam); break;
    default: onCanvasPen(msg, wParam, lParam); break;
  }
  return 0;
}

void FormWnd::wakeVirtualMachine() {
  if (HWND main = mainWindow()) SendMessage(main, WM_KEYDOWN, vk::kReturn, 0);
}

void FormWnd::postCanvasKey(int32_t code, int32_t kind) {
  const int32_t screen = _commandManager != nullptr ? _commandManager->currentScreenId : 0;
  traceUpcall(20, "canvasKey", std::to_string(screen) + " " + std::to_string(code) + " " + std::to_string(kind));
  OPL_form_postCanvasKey(screen, code, kind);
  wakeVirtualMachine();
}

// The pad's centre press comes before the device's own Return: only that one counts.
void FormWnd::onCanvasKeyDown(WPARAM virtualKey, LPARAM keyData) {
  pendingKeyVk = static_cast<uint32_t>(virtualKey);
  pendingKeyCode = 0;
  if (virtualKey == static_cast<WPARAM>(vk::kAction)) return;
  const int32_t code = translate(virtualKey);
  if (code == 0) return;
  pendingKeyCode = code;
  postCanvasKey(code, pressKind(keyData));
}

// A character its key's down already posted as its code ('#' and '*' with
// Shift, the star and pound keys) is not posted again, nor released twice.
void FormWnd::onCanvasChar(WPARAM character, LPARAM keyData) {
  if (ignoredCharacter(character)) return;
  const int32_t ch = static_cast<int32_t>(character & 0xFFFF);
  const int32_t keyCode = pendingKeyCode;
  pendingKeyCode = 0;
  if (keyCode != 0 && ch == keyCode) {
    pendingKeyVk = 0;
    return;
  }
  if (HIWORD(static_cast<uint32_t>(keyData)) == 0 && pendingKeyVk != 0) {
    keyChars.push_back(KeyChar{static_cast<uint16_t>(pendingKeyVk), static_cast<uint16_t>(ch)});
    pendingKeyVk = 0;
  }
  postCanvasKey(ch, pressKind(keyData));
}

// A key that produced a character releases its code and its character.
void FormWnd::onCanvasKeyUp(WPARAM virtualKey, LPARAM keyData) {
  if (virtualKey != static_cast<WPARAM>(vk::kAction)) {
    const int32_t code = translate(virtualKey);
    const bool repeatCount = (static_cast<uint32_t>(keyData) & 0xFFFF) != 0;
    // The soft key's own release; the one its hot key posts has no repeat count.
    if ((code == kSoftKey1 || code == kSoftKey2) && repeatCount) return;
    if (code != 0) postCanvasKey(code, kReleased);
  }
  bool first = true;
  for (auto it = keyChars.begin(); it != keyChars.end();) {
    if (it->virtualKey != static_cast<uint16_t>(virtualKey)) {
      ++it;
      continue;
    }
    if (first) postCanvasKey(it->character, kReleased);
    first = false;
    it = keyChars.erase(it);
  }
}

// The pen stays with the canvas until it is lifted, wherever it goes.
void FormWnd::onCanvasPen(UINT msg, WPARAM buttons, LPARAM lParam) {
  const int32_t x = GET_X_LPARAM(lParam);
  const int32_t y = GET_Y_LPARAM(lParam);
  int32_t kind;
  if (msg == WM_LBUTTONDOWN) {
    kind = kPressed;
    SetCapture(hwnd);
  } else if (msg == WM_LBUTTONUP) {
    kind = kReleased;
    if (GetCapture() == hwnd) ReleaseCapture();
  } else {
    if ((buttons & MK_LBUTTON) == 0) return;  // a move without the pen down
    const uint32_t now = tickCount != nullptr ? tickCount() : platform::tickCountMillis();
    if (now - lastPenMoveTime <= kPenMoveIntervalMs) return;
    lastPenMoveTime = now;
    kind = kDragged;
  }
  const int32_t screen = _commandManager != nullptr ? _commandManager->currentScreenId : 0;
  traceUpcall(21, "canvasPointer",
              std::to_string(screen) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(kind));
  OPL_form_postCanvasPointer(screen, x, y, kind);
  wakeVirtualMachine();
}

// DOWN with the form itself focused enters its first item; false when it has none.
bool FormWnd::focusFirstItem() {
  HWND first = GetNextDlgTabItem(hwnd, nullptr, 0);
  if (first == nullptr) return false;
  SetFocus(first);
  if (_itemManager == nullptr) return true;
  if (NativeItem* item = _itemManager->ItemOfWindow(first)) _itemManager->ScrollIntoView(item);
  return true;
}

// The scroll bar's requests: lines of a twentieth of the range, pages of a
// tenth, 5 pixels at least; the thumb from the bar's own 32-bit track
// position (the message's word holds only 16 bits), kept within the range.
LRESULT FormWnd::onVScroll(WPARAM wParam) {
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  if (!GetScrollInfo(hwnd, SB_VERT, &info)) return 0;
  const int32_t page = static_cast<int32_t>(info.nPage);
  const int32_t range = info.nMax - page - info.nMin;
  const int32_t position = info.nPos;
  const int32_t roomBelow = info.nMax - page - info.nMin - position;
  int32_t target = position;
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      if (position >= info.nMin) target = position - std::min(std::max(range / 20, 5), position - info.nMin);
      break;
    case SB_LINEDOWN:
      if (position < info.nMax - page) target = position + std::min(std::max(range / 20, 5), roomBelow);
      break;
    case SB_PAGEUP:
      if (position > info.nMin) target = position - std::min(std::max(range / 10, 5), position - info.nMin);
      break;
    case SB_PAGEDOWN:
      if (position < info.nMax - page) target = position + std::min(std::max(range / 10, 5), roomBelow);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The track position is already in the range's terms: adding the
      // minimum again would move a form whose minimum is not 0.
      target = std::max(info.nMin, std::min(info.nTrackPos, info.nMax - page + 1));
      break;
    default:
      return 0;
  }
  if (target == position) return 0;
  SetScrollPos(hwnd, SB_VERT, target, 1);
  target = GetScrollPos(hwnd, SB_VERT);  // as the bar clamped it
  ScrollWindowEx(hwnd, 0, position - target, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  return 0;
}

LRESULT FormWnd::onCommand(WPARAM wParam, LPARAM) {
  if (HIWORD(wParam) != 0) {  // a control's notification
    handled = false;
    return 0;
  }
  if (fullScreen) {
    if (_commandManager != nullptr) _commandManager->SetFullScreen(true);
    SHFullScreen(hwnd, kFullScreenOn);
  }
  if (_itemManager != nullptr) {
    if (NativeItem* focused = _itemManager->FocusedItem()) focused->CommitValue();
  }
  if (_commandManager != nullptr) _commandManager->OnCommand(LOWORD(wParam));
  return 0;
}

LRESULT FormWnd::onActivate(WPARAM wParam, LPARAM lParam) {
  const WPARAM state = LOWORD(wParam);
  if (state == WA_ACTIVE || state == kActivatedByClick) {
    if (rememberedFocus != nullptr && IsWindow(rememberedFocus)) {
      SetFocus(rememberedFocus);
      rememberedFocus = nullptr;
      return 0;
    }
    if (fullScreen) SHFullScreen(hwnd, kFullScreenOn);
  } else {
    HWND focus = GetFocus();
    if (focus != nullptr && focus != hwnd && GetParent(focus) == hwnd && isEditWindow(focus)) {
      rememberedFocus = focus;
      return 0;
    }
    rememberedFocus = nullptr;
    if (_itemManager != nullptr) {
      if (NativeItem* item = _itemManager->ItemOfWindow(focus)) item->CommitValue();
    }
  }
  // The popup choice dialog is part of the form: switching to it and back
  // is no activation change for the application.
  HWND other = reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam)));
  if (other != nullptr && other == openPopupDialog) {
    if (state == WA_ACTIVE || state == kActivatedByClick) openPopupDialog = nullptr;
    return 0;
  }
  HWND main = mainWindow();
  if (main != nullptr) SendMessage(main, WM_ACTIVATE, wParam, lParam);
  return 0;
}

LRESULT FormWnd::onHotKey(WPARAM wParam, LPARAM lParam) {
  const uint32_t modifiers = LOWORD(static_cast<uint32_t>(lParam));
  const int32_t key = HIWORD(static_cast<uint32_t>(lParam));
  if (key == vk::kEscape) {
    if (isEditWindow(GetFocus())) SHSendBackToFocusWindow(kMsgHotKey, wParam, lParam);
    return 0;
  }
  if (key != vk::kF1 && key != vk::kF2) return 0;
  if ((modifiers & MOD_KEYUP) == 0) {
    PostMessage(hwnd, WM_KEYDOWN, static_cast<WPARAM>(key), 0);
    PostMessage(hwnd, kMsgCommand, key == vk::kF1 ? SOFTKEY_LEFT : SOFTKEY_RIGHT, 0);
  } else {
    // A soft key's release brings the bar back in full screen.
    if (fullScreen && _commandManager != nullptr && !_commandManager->merged().empty())
      _commandManager->SetFullScreen(false);
    PostMessage(hwnd, WM_KEYUP, static_cast<WPARAM>(key), 0);
  }
  return 0;
}

// The phone's call and end keys are the main window's wherever they land.
bool FormWnd::PreTranslateMessage(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) return false;
  if (msg.wParam != static_cast<WPARAM>(vk::kF3) && msg.wParam != static_cast<WPARAM>(vk::kF4)) return false;
  HWND main = mainWindow();
  if (main == nullptr || msg.hwnd == main) return false;
  SendMessage(main, msg.message, msg.wParam, msg.lParam);
  return true;
}

// The install URL of a later start: its bytes by their count, "wsp://" read as "http://".
// 1 when the manager has it (posted or kept), the answer the later start gets.
LRESULT FormWnd::onCopyData(LPARAM lParam) {
  const auto* data = reinterpret_cast<const CopyData*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam)));
  if (data == nullptr || data->dwData != kCopyDataInstallUrl) return 0;
  std::string url(static_cast<const char*>(data->lpData), data->lpData == nullptr ? 0 : data->cbData);
  if (url.compare(0, 6, "wsp://") == 0) url = "http://" + url.substr(6);
  traceLine("copydata install " + url);
  return OPL_ams_postInstallRequest(url.c_str());
}

}  // namespace vylo::form

using namespace vylo::form;

// A later start's request: the install URL to the form window, an
// activation raises it. -1 when there is no form window to take it.
int32_t OPL_ui_forwardRequest(uint32_t kind, const char* bytes, uint32_t length) {
  HWND window = g_formWnd;
  if (window == nullptr) return -1;
  if (kind == kCopyDataInstallUrl) {
    CopyData data{kCopyDataInstallUrl, length, bytes};
    return SendMessage(window, kMsgCopyData, 0, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&data))) == 1 ? 1 : 0;
  }
  SendMessage(window, kMsgRaise, 0, 0);
  return 1;
}
