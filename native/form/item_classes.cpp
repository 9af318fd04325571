// What the item manager needs to know of the item classes: the pool each
// one goes back to, and the label windows, which are string items.
#include <cstring>

#include "native/form/item_manager.h"
#include "native/form/items/native_choice_group.h"
#include "native/form/items/native_gauge.h"
#include "native/form/items/native_image_item.h"
#include "native/form/items/native_string_item.h"
#include "native/form/items/native_custom_item.h"
#include "platform/wsys/controls.h"

namespace vylo::form {

using namespace vylo::wsys;

ItemPool poolOf(NativeItem* item) {
  if (dynamic_cast<NativeCustomItem*>(item) != nullptr) return ItemPool::CustomItem;
  if (dynamic_cast<NativeStringItem*>(item) != nullptr) return ItemPool::StringItem;
  if (dynamic_cast<NativeImageItem*>(item) != nullptr) return ItemPool::ImageItem;
  if (dynamic_cast<NativeGauge*>(item) != nullptr) return ItemPool::Gauge;
  if (auto* group = dynamic_cast<NativeChoiceGroup*>(item))
    return group->choiceType == kChoicePopup ? ItemPool::PopupChoiceGroup : ItemPool::ChoiceGroup;
  return ItemPool::Count;
}

NativeItem* labelAsItem(NativeStringItem* label) { return label; }

void ItemManager::SetItemLabel(NativeItem* item, const char16_t* text, int32_t length) {
  const int32_t index = IndexOf(item);
  if (index < 0) return;
  std::u16string wanted;
  if (text != nullptr) {
    if (length < 0) {
      wanted = text;
    } else {
      wanted.assign(text, static_cast<size_t>(length));
    }
  }
  if (wanted == item->label) return;
  item->label = wanted;
  NativeStringItem* label = LabelOf(item);
  if (label == nullptr) {
    // Visible but no tab stop: traversal never stops on a label.
    label = new NativeStringItem();
    label->CreateItem(window, WS_CHILD | WS_VISIBLE);
    label->appearance = kStringItemLabelAppearance;
    label->maxTextWidth = itemWidth;
    label->SetText(wanted.c_str(), static_cast<int32_t>(wanted.size()));
    labels[item] = label;
    SendMessage(label->GetItemWindow(), WM_SETFONT, static_cast<WPARAM>(reinterpret_cast<uintptr_t>(FormFont())), 1);
  } else {
    label->SetText(wanted.c_str(), static_cast<int32_t>(wanted.size()));
  }
  LayoutFrom(index);
}

}  // namespace vylo::form
