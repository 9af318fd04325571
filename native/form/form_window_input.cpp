// The form window's commands, activation, hot keys, message filter and the
// install requests of later starts.
#include <cstdio>
#include <cstring>
#include <string>

#include "native/form/form_trace.h"
#include "native/form/form_window.h"
#include "native/form/native_form.h"
#include "native/ui/main_window.h"
#include "platform/wsys/input.h"
#include "platform/wsys/shell.h"
#include "platform/wsys/window_tree.h"

namespace vylo::form {

using namespace vylo::wsys;

namespace {

constexpr DWORD kFullScreenOn = SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON;
constexpr WPARAM kActivatedByClick = 2;

HWND mainWindow() { return vylo::ui::uiWindowState().mainWindow; }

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
  return lowerAscii(name) == u"edit" || name == u"CAPEDIT" || name == u"NativeTextBox" || name == u"NativeTextField";
}

}  // namespace

LRESULT FormWnd::onCommand(WPARAM wParam, LPARAM) {
  if (HIWORD(wParam) != 0) {  // a control's notification
    handled = false;
    return 0;
  }
  if (fullScreen) {
    if (_commandManager != nullptr) _commandManager->SetFullScreen(true);
    SHFullScreen(hwnd, kFullScreenOn);
  }
  // The focused item's value is committed here once the item screens are there.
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
LRESULT FormWnd::onCopyData(LPARAM lParam) {
  const auto* data = reinterpret_cast<const CopyData*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam)));
  if (data == nullptr || data->dwData != kCopyDataInstallUrl) return 0;
  std::string url(static_cast<const char*>(data->lpData), data->lpData == nullptr ? 0 : data->cbData);
  if (url.compare(0, 6, "wsp://") == 0) url = "http://" + url.substr(6);
  traceLine("copydata install " + url);
  OPL_ams_postInstallRequest(url.c_str());
  return 0;
}

}  // namespace vylo::form

using namespace vylo::form;

// A later start's request: the install URL to the form window, an
// activation raises it. False when there is no form window to take it.
int32_t OPL_ui_forwardRequest(uint32_t kind, const char* bytes, uint32_t length) {
  HWND window = g_formWnd;
  if (window == nullptr) return 0;
  if (kind == kCopyDataInstallUrl) {
    CopyData data{kCopyDataInstallUrl, length, bytes};
    SendMessage(window, kMsgCopyData, 0, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&data)));
  } else {
    SendMessage(window, kMsgRaise, 0, 0);
  }
  return 1;
}
