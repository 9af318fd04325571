// Inside the window system: WM_PAINT for the message loop. Called with
// windowSystem().lock held.
#pragma once

#include "platform/wsys/message_queue.h"

namespace vylo::wsys {

// The first window of the thread (parents before children, top before
// bottom) that is visible and has an invalid region. WM_PAINT is not
// removed: it comes again until the window is validated.
bool takePaintMessage(ThreadQueue* q, HWND filter, UINT min, UINT max, MSG* out);

}  // namespace vylo::wsys
