// The screen window: a plain window over the whole screen that shows the
// last image flushed to it, so that a Canvas is seen in the X11 window and
// in headless shots. Its input goes on to the main window.
//
// Threads: flush and show are called from the VM thread and return once
// the UI thread has applied them; the window lives on the UI thread.
#pragma once

#include <cstdint>

namespace vylo::ui {

constexpr uint32_t kMsgScreenWindow = 0x470;  // to the main window: wParam 1 show, 0 hide

// On the UI thread, from the main window: create the window on first use,
// then show or hide it.
void screenWindowCommand(bool show);
// VM thread: shows or hides the window, creating it on first use.
void showScreenWindow(bool show);
// VM thread: copies the region (x, y, w, h) of 5-6-5 rows (stride bytes
// apart, width x height) to the window's picture and repaints that part.
void flushToScreenWindow(const uint16_t* rows, int32_t stride, int32_t width, int32_t height, int32_t x, int32_t y,
                         int32_t w, int32_t h);

}  // namespace vylo::ui
