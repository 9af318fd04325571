// Inside the window system: the menu record shared by the menu queries, the
// popup tracker and the menu bars. One lock guards every menu.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/wsys/menu.h"

namespace vylo::wsys {

struct MenuItem {
  UINT flags = 0;     // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR
  UINT id = 0;        // command id; 0 for a separator or a submenu
  HMENU submenu = nullptr;
  std::u16string text;
};

struct Menu {
  std::vector<MenuItem> items;
};

std::mutex& menuLock();
// Called with menuLock() held: the menu when live, else null.
Menu* liveMenu(HMENU menu);

}  // namespace vylo::wsys
