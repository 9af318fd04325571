// Inside the window system: what the dialog files share.
#pragma once

#include <atomic>

#include "platform/wsys/dialog.h"

namespace vylo::wsys {

inline constexpr const char16_t* kDialogClass = u"Vylo_Dialog";

// One modal loop's state, on the stack of DialogBoxIndirectParam.
struct DialogRun {
  DLGPROC proc = nullptr;
  std::atomic<bool> ended{false};
  INT_PTR result = 0;
};

void registerDialogClass();
// The runs by dialog window, so EndDialog finds the loop to end.
void addDialogRun(HWND dialog, DialogRun* run);
void removeDialogRun(HWND dialog);

}  // namespace vylo::wsys
