// The item manager's factories of the text editors: a TextBox screen's box
// over the whole client area, and a TextField made anew (they are not
// pooled), which takes the focus when no item has it yet.
#include "native/form/item_manager.h"
#include "native/form/items/native_text_box.h"
#include "native/form/items/native_text_field.h"

namespace vylo::form {

NativeTextBox* ItemManager::CreateTextBox() {
  auto* item = new NativeTextBox();
  if (item->CreateItem(window) == nullptr) {
    delete item;
    return nullptr;
  }
  AppendItem(item);
  return item;
}

NativeTextField* ItemManager::CreateTextField(int32_t layout) {
  auto* item = new NativeTextField();
  if (item->CreateItem(window, itemWidth) == nullptr) {
    delete item;
    return nullptr;
  }
  item->layout = layout;
  AppendItem(item);
  FocusIfFirst(item);
  return item;
}

}  // namespace vylo::form
