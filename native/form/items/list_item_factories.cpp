// The item manager's factories of the list items: the List screen's list
// over the whole client area (no pool), and a ChoiceGroup from the pool of
// its kind (POPUP or the others) or made anew. A ChoiceGroup takes the
// focus when no item has it yet.
#include "native/form/item_manager.h"
#include "native/form/items/native_choice_group.h"
#include "native/form/items/native_list.h"

namespace vylo::form {

using namespace vylo::wsys;

NativeList* ItemManager::CreateList(int32_t choiceType) {
  auto* item = new NativeList();
  if (item->CreateItem(window, choiceType) == nullptr) {
    delete item;
    return nullptr;
  }
  AppendItem(item);
  return item;
}

NativeChoiceGroup* ItemManager::CreateChoiceGroup(int32_t choiceType, int32_t layout) {
  const ItemPool pool = choiceType == kChoicePopup ? ItemPool::PopupChoiceGroup : ItemPool::ChoiceGroup;
  auto* item = static_cast<NativeChoiceGroup*>(TakeFromPool(pool));
  if (item != nullptr) {
    item->choiceType = choiceType;
  } else {
    item = new NativeChoiceGroup();
    if (item->CreateItem(window, itemWidth, choiceType) == nullptr) {
      delete item;
      return nullptr;
    }
  }
  item->layout = layout;
  AppendItem(item);
  FocusIfFirst(item);
  return item;
}

}  // namespace vylo::form
