// The item manager's factory of custom items: an idle one from the pool
// (its window, and so its id, kept) or one made anew, sized to its content
// and appended. A custom item never takes the focus by itself.
#include "native/form/item_manager.h"
#include "native/form/items/native_custom_item.h"

namespace vylo::form {

NativeCustomItem* ItemManager::CreateCustomItem(int32_t width, int32_t height, int32_t layout) {
  auto* item = static_cast<NativeCustomItem*>(TakeFromPool(ItemPool::CustomItem));
  if (item != nullptr) {
    item->Reset();
  } else {
    item = new NativeCustomItem();
    if (item->CreateItem(window) == nullptr) {
      delete item;
      return nullptr;
    }
  }
  item->layout = layout;
  item->SetContentSize(width, height);
  AppendItem(item);
  return item;
}

}  // namespace vylo::form
