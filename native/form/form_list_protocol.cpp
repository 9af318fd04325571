// The form window's list messages: creating a List screen's list (kind 1)
// and a ChoiceGroup (kind 9) from their Java objects and the pending
// selection flags, and the changes the application makes to them (0x8068 on
// the shown List, 0x807B on a ChoiceGroup by id). An id that names no
// ChoiceGroup changes nothing.
#include <vector>

#include "generated/rom_layout.h"
#include "native/form/command_record.h"
#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "native/form/items/native_choice_group.h"
#include "native/form/items/native_list.h"
#include "native/form/java_peers.h"
#include "native/form/pending_statics.h"
#include "native/form/protocol_words.h"
#include "native/graphics/image_fields.h"

namespace vylo::form {

using namespace vylo::wsys;
namespace layout = romlayout;

namespace {

constexpr int32_t kOpSelectCommand = 0;
constexpr int32_t kOpSetSelected = 1;
constexpr int32_t kOpSetContents = 2;

// An element's image: the bitmap of the Image's surface and its size.
void takeImage(ChoiceElement& element, ObjectHeader* image) {
  const graphics::ImageSurface* s = graphics::imageSurface(image);
  if (s == nullptr || s->bitmap == 0) return;
  element.image = reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(s->bitmap));
  element.imageWidth = s->width;
  element.imageHeight = s->height;
}

// The objects of an ObjectList, in order.
struct ListOf {
  explicit ListOf(ObjectHeader* list) {
    if (list == nullptr) return;
    count = javaField<int32_t>(list, layout::ObjectList::field_count);
    ObjectHeader* array = refField(list, layout::ObjectList::field_elements);
    elements = array == nullptr ? nullptr
                                : reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(array) + array::kData);
    if (elements == nullptr) count = 0;
  }
  ObjectHeader* at(int32_t i) const { return i < count ? elements[i] : nullptr; }
  int32_t count = 0;
  ObjectHeader** elements = nullptr;
};

// The model's texts and image snapshots, with the flags the look-and-feel
// left in pendingSelection (elements past the flags are clear).
std::vector<ChoiceElement> elementsOf(ObjectHeader* model) {
  std::vector<ChoiceElement> made;
  if (model == nullptr) return made;
  const ListOf strings(refField(model, layout::ChoiceModel::field_strings));
  const ListOf snapshots(refField(model, layout::ChoiceModel::field_snapshots));
  const FlagsOf flags(pendingSelection());
  made.resize(static_cast<size_t>(strings.count));
  for (int32_t i = 0; i < strings.count; i++) {
    ChoiceElement& e = made[static_cast<size_t>(i)];
    e.text = javaStringText(strings.at(i));
    takeImage(e, snapshots.at(i));
    e.selected = i < flags.count && flags.flags[i] != 0 ? 1 : 0;
  }
  return made;
}

int32_t choiceTypeOf(ObjectHeader* model) {
  return model == nullptr ? kChoiceImplicit : javaField<int32_t>(model, layout::ChoiceModel::field_choiceType);
}

int32_t commandIdOf(ObjectHeader* command) { return command == nullptr ? 0 : commandRecordOf(command).id; }

// Operations 1 and 2, the same on a List and a ChoiceGroup.
template <class Item>
void applyChange(Item& item, const int32_t* block) {
  if (block[0] == kOpSetSelected) {
    item.SetSelected(block[1], block[2] != 0);
  } else if (block[0] == kOpSetContents) {
    ObjectHeader* text = objectAt(block[1]);
    const std::u16string chars = javaStringText(text);
    ChoiceElement image;
    takeImage(image, objectAt(block[2]));
    item.SetContents(text == nullptr ? nullptr : chars.c_str(), static_cast<int32_t>(chars.size()), &image, block[3],
                     block[4]);
  }
}

}  // namespace

LRESULT FormWnd::onCreateList(ObjectHeader* list) {
  if (list == nullptr || _itemManager == nullptr) return 0;
  ObjectHeader* model = refField(list, layout::List::field_model);
  NativeList* made = _itemManager->CreateList(choiceTypeOf(model));
  if (made == nullptr) return 0;
  listContent = made;
  made->Fill(elementsOf(model), commandIdOf(refField(list, layout::List::field_selectCommand)));
  return nativeIdOf(made);
}

LRESULT FormWnd::onCreateChoiceGroup(ObjectHeader* group) {
  if (group == nullptr || _itemManager == nullptr) return 0;
  ObjectHeader* model = refField(group, layout::ChoiceGroup::field_model);
  NativeChoiceGroup* made =
      _itemManager->CreateChoiceGroup(choiceTypeOf(model), javaField<int32_t>(group, layout::Item::field_layout));
  if (made == nullptr) return 0;
  made->Fill(elementsOf(model));
  _itemManager->LayoutFromItem(made);
  ObjectHeader* label = refField(group, layout::Item::field_label);
  if (label != nullptr) {
    const std::u16string text = javaStringText(label);
    _itemManager->SetItemLabel(made, text.c_str(), static_cast<int32_t>(text.size()));
  }
  return nativeIdOf(made);
}

LRESULT FormWnd::onListProtocol(UINT msg, WPARAM wParam, LPARAM lParam) {
  const int32_t* block = blockOf(lParam);
  if (block == nullptr) return 1;
  if (msg == kMsgList) {
    auto* list = dynamic_cast<NativeList*>(listContent);
    if (list == nullptr) return 1;
    if (block[0] == kOpSelectCommand) {
      list->selectCommand = commandIdOf(objectAt(block[1]));
    } else {
      applyChange(*list, block);
    }
    return 1;
  }
  if (auto* group = dynamic_cast<NativeChoiceGroup*>(itemOfId(wParam))) applyChange(*group, block);
  return 1;
}

}  // namespace vylo::form
