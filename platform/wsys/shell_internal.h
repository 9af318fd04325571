// Inside the window system: what the shell shares with input routing, the
// window calls and the popup tracker.
#pragma once

#include "platform/wsys/shell.h"
#include "platform/wsys/window_tree.h"

namespace vylo::wsys {

// With windowSystem().lock held: the window a key goes to instead of the
// focus window (the popup being tracked, or the bar that takes the soft keys
// and the keys it overrides), or null.
HWND shellKeyTargetLocked(int32_t virtualKey);
// Called without locks after a top-level window appeared, went, was shown,
// hidden or renamed: the top bar follows the foreground window.
void shellTopLevelChanged();
// A destroyed window's full-screen wish and Done button go with it.
void forgetFullScreen(HWND hwnd);
void forgetDoneButton(HWND hwnd);
// Destroys the menu bars whose owner is the window (a dialog's bars end with it).
void destroyMenuBarsOwnedBy(HWND owner);
// With windowSystem().lock held: the window the top bar names (the top
// visible top-level window that is not part of the shell), or null.
Window* foregroundWindowLocked();
// The popup window keys go to while a menu is tracked; null when none.
void setTrackedPopupWindow(HWND hwnd);
// The height the top bar takes from the top of the screen while the shell
// runs (0 before the first menu bar).
int32_t topBarReserve();
// The pixel scale of the shell's drawing: 2 above 320 wide, else 1.
int32_t shellScale();
// A new font for the shell's labels (the caller deletes it).
GdiObject* makeShellFont();

}  // namespace vylo::wsys
