// System metrics, the fixed colour theme, the work area and message boxes.
#pragma once

#include <functional>

#include "platform/wsys/window.h"

namespace vylo::wsys {

constexpr int32_t SM_CXSCREEN = 0;
constexpr int32_t SM_CYSCREEN = 1;
constexpr int32_t SM_CXVSCROLL = 2;  // a vertical scroll bar's width
constexpr int32_t SM_CYVSCROLL = 20;  // the height of its arrow buttons
int32_t GetSystemMetrics(int32_t index);  // the framebuffer's sides, the scroll bar's; 0 for others

constexpr int32_t COLOR_SCROLLBAR = 0;
constexpr int32_t COLOR_BACKGROUND = 1;
constexpr int32_t COLOR_ACTIVECAPTION = 2;
constexpr int32_t COLOR_INACTIVECAPTION = 3;
constexpr int32_t COLOR_MENU = 4;
constexpr int32_t COLOR_WINDOW = 5;
constexpr int32_t COLOR_WINDOWFRAME = 6;
constexpr int32_t COLOR_MENUTEXT = 7;
constexpr int32_t COLOR_WINDOWTEXT = 8;
constexpr int32_t COLOR_CAPTIONTEXT = 9;
constexpr int32_t COLOR_HIGHLIGHT = 13;
constexpr int32_t COLOR_HIGHLIGHTTEXT = 14;
constexpr int32_t COLOR_BTNFACE = 15;
constexpr int32_t COLOR_BTNSHADOW = 16;
constexpr int32_t COLOR_GRAYTEXT = 17;
constexpr int32_t COLOR_BTNTEXT = 18;
constexpr int32_t COLOR_BTNHIGHLIGHT = 20;
constexpr int32_t COLOR_3DDKSHADOW = 21;
COLORREF GetSysColor(int32_t index);  // black for an unknown index

constexpr UINT SPI_GETWORKAREA = 0x0030;
// SPI_GETWORKAREA writes the work area (the whole screen, less the top bar
// once the shell runs) to the RECT param points to.
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* param, UINT winIni);
Rect workArea();

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr int32_t IDOK = 1;
constexpr int32_t IDCANCEL = 2;
constexpr int32_t IDABORT = 3;
constexpr int32_t IDRETRY = 4;
constexpr int32_t IDIGNORE = 5;
constexpr int32_t IDYES = 6;
constexpr int32_t IDNO = 7;

// Who answers message boxes: the input script or a test. Without a hook a
// box answers at once with its default button (the first unless
// MB_DEFBUTTON2/3 picks another), as if the user pressed Enter, unless
// drawn boxes are switched on: then the box is a modal dialog (caption in
// the top bar, icon, wrapped text, the buttons on the soft keys: the left key
// the first button, the right key the second or, with three buttons, a menu
// of the other two) answered by the user; Enter gives the default button,
// Back IDCANCEL where there is a Cancel button, else the last button.
using MessageBoxHook = std::function<int32_t(LPCWSTR text, LPCWSTR caption, UINT type)>;
void setMessageBoxHook(MessageBoxHook hook);
// Drawn boxes: off by default (headless runs answer at once); the X11 front
// end and tests switch them on.
void setMessageBoxesDrawn(bool drawn);
bool messageBoxesDrawn();
int32_t MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

}  // namespace vylo::wsys
