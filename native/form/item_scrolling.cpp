// The item manager's scroll bar and scrolling.
#include "native/form/item_manager.h"

namespace vylo::form {

int32_t scrollBarWidth() { return 13; }

bool ItemManager::UpdateScrollBar() { return false; }

void ItemManager::ScrollBy(int32_t) {}

void ItemManager::ScrollIntoView(NativeItem*) {}

void ItemManager::SetItemLabel(NativeItem*, const char16_t*, int32_t) {}

}  // namespace vylo::form
