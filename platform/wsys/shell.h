// The shell: the top bar showing the foreground window's text, the soft-key
// menu bars at the bottom of the screen, full-screen mode and the focus
// hand-back. Menu bars 128, 129 and 130 are built in (code tables): each has
// the soft-key buttons 102 (left) and 103 (right); on bar 128 button 103
// opens a popup menu. The bar shown last takes the soft keys.
#pragma once

#include "platform/wsys/menu.h"
#include "platform/wsys/message.h"

namespace vylo::wsys {

constexpr int32_t kBarHeightSmall = 26;   // top bar and soft-key bar, screens up to 320 wide
constexpr int32_t kBarHeightLarge = 52;   // wider screens
int32_t shellBarHeight();                 // for the present screen width

// Starts the shell on the calling thread: the top bar appears and the work
// area becomes the screen less the top bar. SHCreateMenuBar calls it; later
// calls do nothing.
void startShell();
// The top bar's window, null before the shell starts.
HWND shellTopBar();

struct SHMENUBARINFO {
  DWORD cbSize = sizeof(SHMENUBARINFO);
  HWND hwndParent = nullptr;
  DWORD dwFlags = 0;
  UINT nToolBarId = 0;  // 128, 129 or 130
  HINSTANCE hInstRes = nullptr;
  int32_t nBmpId = 0;
  int32_t cBmpImages = 0;
  HWND hwndMB = nullptr;  // out: the bar's window
};
// SHMENUBARINFO's dwFlags.
constexpr DWORD SHCMBF_EMPTYBAR = 0x0001;  // a bar with no buttons; nToolBarId is not read
// Creates the bar (visible) at the bottom of the screen; FALSE for an unknown
// id. A dialog's bars (hwndParent a dialog) go when the dialog ends.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

// Messages to a menu bar.
constexpr UINT SHCMBM_GETSUBMENU = WM_USER + 401;  // lParam: button id; result: its HMENU or 0
constexpr UINT SHCMBM_OVERRIDEKEY = WM_USER + 403; // wParam: VK; lParam: MAKELPARAM(mask, value)
constexpr UINT SHMBOF_NODEFAULT = 0x1;
constexpr UINT SHMBOF_NOTIFY = 0x2;
// Keys a bar overrides with NOTIFY reach its owner as WM_HOTKEY (wParam 0,
// lParam MAKELPARAM(modifiers, VK); modifiers MOD_KEYUP on the release).
constexpr UINT WM_HOTKEY = 0x0312;
constexpr UINT MOD_KEYUP = 0x1000;

constexpr UINT TB_SETBUTTONINFO = WM_USER + 64;  // wParam: button id; lParam: TBBUTTONINFO*
constexpr UINT TB_GETBUTTONINFO = WM_USER + 63;
constexpr DWORD TBIF_TEXT = 0x2;
constexpr DWORD TBIF_STATE = 0x4;
constexpr uint8_t TBSTATE_ENABLED = 0x04;
constexpr uint8_t TBSTATE_INDETERMINATE = 0x10;  // shown greyed
struct TBBUTTONINFO {
  UINT cbSize = sizeof(TBBUTTONINFO);
  DWORD dwMask = 0;
  int32_t idCommand = 0;
  int32_t iImage = 0;
  uint8_t fsState = 0;
  uint8_t fsStyle = 0;
  uint16_t cx = 0;
  uint32_t lParam = 0;
  char16_t* pszText = nullptr;  // TB_SETBUTTONINFO reads it; TB_GETBUTTONINFO fills up to cchText
  int32_t cchText = 0;
};

constexpr DWORD SHFS_SHOWTASKBAR = 0x01;
constexpr DWORD SHFS_HIDETASKBAR = 0x02;
constexpr DWORD SHFS_SHOWSIPBUTTON = 0x04;
constexpr DWORD SHFS_HIDESIPBUTTON = 0x08;
constexpr DWORD SHFS_SHOWSTARTICON = 0x10;
constexpr DWORD SHFS_HIDESTARTICON = 0x20;
// Hides or shows the top bar for the window's time in the foreground.
BOOL SHFullScreen(HWND hwnd, DWORD state);
// Shell dialogs.
constexpr DWORD SHIDIM_FLAGS = 0x0001;
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;        // "OK" at the right of the top bar: WM_COMMAND IDOK
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;           // the work area less the soft-key bar
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004; // the same (no input panel to leave room for)
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;           // the input panel lowered: nothing to do here
struct SHINITDLGINFO {
  DWORD dwMask = SHIDIM_FLAGS;
  HWND hDlg = nullptr;
  DWORD dwFlags = 0;
};
// Makes a dialog a shell dialog. FALSE for a window that is not there.
BOOL SHInitDialog(SHINITDLGINFO* info);
// True while the window shows the Done button in the top bar.
bool hasDoneButton(HWND hwnd);

// Sends the message on to the window that has the focus.
void SHSendBackToFocusWindow(UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace vylo::wsys
