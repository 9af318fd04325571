// What the item manager needs to know of the item classes.
#include "native/form/item_manager.h"

namespace vylo::form {

ItemPool poolOf(NativeItem*) { return ItemPool::Count; }

NativeItem* labelAsItem(NativeStringItem*) { return nullptr; }

}  // namespace vylo::form
