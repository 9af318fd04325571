// The form window's item messages: creation by kind (reading the Java
// object during the send), the Alert's parts, insertion and removal, the
// ticker, item commands, texts, images, sizes and labels. An id that names
// no shown item, or an item of another class, changes nothing.
#include <cstdio>

#include "generated/rom_layout.h"
#include "native/form/command_record.h"
#include "native/form/form_custom_item_protocol.h"
#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "native/form/items/native_image_item.h"
#include "native/form/items/native_spacer.h"
#include "native/form/items/native_string_item.h"
#include "native/form/items/native_ticker.h"
#include "native/form/java_peers.h"
#include "native/form/protocol_words.h"
#include "native/graphics/image_fields.h"
#include "platform/wsys/scroll_bar.h"
#include "vm/fatal.h"

namespace vylo::form {

using namespace vylo::wsys;
namespace layout = romlayout;

namespace {

// The kinds arrive as wParam of kMsgCreate and select the branch in onCreateItem. They are part of
// the message protocol, so a value changed here must change at the sender too.
constexpr WPARAM kKindList = 1;
constexpr WPARAM kKindTextBox = 2;
constexpr WPARAM kKindTextField = 8;
constexpr WPARAM kKindAlert = 3;
constexpr WPARAM kKindChoiceGroup = 9;
constexpr WPARAM kKindDateField = 10;
constexpr WPARAM kKindGauge = 12;
constexpr WPARAM kKindStringItem = 7;
constexpr WPARAM kKindImageItem = 11;
constexpr WPARAM kKindCustomItem = 13;
constexpr WPARAM kKindSpacer = 14;

// Operations in wParam of kMsgAlert, handled by onAlert; an operation not in this list answers 0.
constexpr WPARAM kAlertSetString = 2;
constexpr WPARAM kAlertSetImage = 3;
constexpr WPARAM kAlertSetIndicator = 4;
constexpr WPARAM kAlertDismiss = 5;

constexpr int32_t kPlain = 0;
constexpr int32_t kHyperlink = 1;
constexpr int32_t kButton = 2;
constexpr int32_t kLayoutCentre = 3;

// The line number printed is the one the caller passes, 192 for the ticker and 360 for a string
// item's text, so it does not follow edits to this file. The function does not return, which lets
// the code after a call use _itemManager without testing it again.
[[noreturn]] void itemManagerMissing(int line) {
  std::fprintf(stderr, "\r\n*** ASSERTION FAILED in %s(%d):\r\n%s\r\n", "native/form/nativeFormDlg.cpp", line,
               "_itemManager");
  vylo::stopAfterFatalError();
}

// PLAIN shows as HYPERLINK on an item with commands; HYPERLINK and BUTTON as
// PLAIN on one without.
int32_t effectiveAppearance(ObjectHeader* item, int32_t requested) {
  // For example, a requested 0 with one command gives 1, and a requested 2 with no commands gives
  // 0. A requested 2 with commands passes both tests unchanged and stays 2.
  const bool hasCommands = CommandsOf(item, layout::Item::field_commands).count > 0;
  if (requested == kPlain && hasCommands) return kHyperlink;
  if ((requested == kHyperlink || requested == kButton) && !hasCommands) return kPlain;
  return requested;
}

// A bitmap handle and its size as one value. An image without a surface, or whose surface has no
// bitmap, leaves the defaults: a null handle and 0 by 0. The struct has no destructor and does not
// release the handle.
struct ImageOf {
  explicit ImageOf(ObjectHeader* image) {
    const graphics::ImageSurface* s = graphics::imageSurface(image);
    if (s == nullptr || s->bitmap == 0) return;
    bitmap = reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(s->bitmap));
    width = s->width;
    height = s->height;
  }
  HBITMAP bitmap = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};

// Changes the text only; callers follow it with LayoutFromItem. The character pointer is valid
// only until this function returns, because the string is a local.
void setText(NativeStringItem* item, ObjectHeader* string) {
  const std::u16string text = javaStringText(string);
  item->SetText(text.c_str(), static_cast<int32_t>(text.size()));
}

// An image without a bitmap still reaches SetImage, as null with size 0 by 0, so the call is made
// in that case too.
void setImage(NativeImageItem* item, ObjectHeader* image) {
  const ImageOf shown(image);
  item->SetImage(shown.bitmap, shown.width, shown.height);
}

// Used while an item is being created: a null label makes no SetItemLabel call at all. The
// kMsgSetItemLabel case does not come through here and passes on whatever text it reads.
void setLabel(ItemManager& m, NativeItem* item, ObjectHeader* itemObject) {
  ObjectHeader* label = refField(itemObject, layout::Item::field_label);
  if (label == nullptr) return;
  const std::u16string text = javaStringText(label);
  m.SetItemLabel(item, text.c_str(), static_cast<int32_t>(text.size()));
}

}  // namespace

// Id 0 is reserved for "no item" and is refused before the search. Callers that need one class put
// the result through dynamic_cast, which turns both an unknown id and an item of another class
// into null, so one test covers both.
NativeItem* FormWnd::itemOfId(WPARAM id) const {
  if (_itemManager == nullptr || id == 0) return nullptr;
  for (NativeItem* item : _itemManager->items)
    if (static_cast<WPARAM>(nativeIdOf(item)) == id) return item;
  return nullptr;
}

// Reads the window style at the moment of the call, so onAlert asks only after its layout step.
LRESULT FormWnd::scrollBarShown() const {
  return (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_VSCROLL) != 0 ? 1 : 0;
}

LRESULT FormWnd::onItemProtocol(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The ticker comes before the general test because a missing manager is fatal here, while most
  // other messages just answer 0. onSetTicker dereferences the manager without a test and depends
  // on this check.
  if (msg == kMsgSetTicker) {
    if (_itemManager == nullptr) itemManagerMissing(192);
    return onSetTicker(objectOf(lParam));
  }
  // Past this block the manager is known to exist; onCreateItem, onCreateAlert and onAlert use it
  // unchecked on that ground.
  if (_itemManager == nullptr) {
    if (msg == kMsgStringItemSetText) itemManagerMissing(360);
    return 0;
  }
  ItemManager& m = *_itemManager;
  switch (msg) {
    case kMsgList:
    case kMsgChoiceGroup: return onListProtocol(msg, wParam, lParam);
    case kMsgAlert: return onAlert(wParam, objectOf(lParam));
    case kMsgTextBox:
    case kMsgTextField: return onTextProtocol(msg, wParam, lParam);
    case kMsgCreate: return onCreateItem(wParam, objectOf(lParam));
    case kMsgDateField:
    case kMsgGauge: return onDateGaugeProtocol(msg, wParam, lParam);
    case kMsgInsertItem: {
      const int32_t* block = blockOf(lParam);
      // The block holds an item id and two numbers for ReplaceItems. Id 0 is a valid request with
      // no new item: {0, 2, 1} becomes ReplaceItems(nullptr, 2, 1). A non-zero id that matches
      // nothing must therefore stop below, or it would be carried out as if it were 0.
      NativeItem* item = itemOfId(static_cast<WPARAM>(block[0]));
      if (block[0] != 0 && item == nullptr) return 0;  // not an item of this screen
      m.ReplaceItems(item, block[1], block[2]);
      return 0;
    }
    case kMsgCustomItem: return onCustomItemMessage(m, wParam, lParam);
    case kMsgScrollToItem:
      if (NativeItem* item = itemOfId(wParam)) {
        SetFocus(item->GetItemWindow());
        m.ScrollIntoView(item);
      }
      return 0;
    // The answer is 1 whether or not the id matched, so the sender cannot learn from it that the
    // item was missing.
    case kMsgAddItemCommand:
      if (NativeItem* item = itemOfId(wParam)) m.AddItemCommand(item, objectOf(lParam));
      return 1;
    case kMsgRemoveItemCommand:
      if (NativeItem* item = itemOfId(wParam)) m.RemoveItemCommand(item, objectOf(lParam));
      return 1;
    case kMsgSetItemDefaultCommand:
      if (NativeItem* item = itemOfId(wParam)) {
        ObjectHeader* command = objectOf(lParam);
        // Only the command's id is kept, not the Java object, and 0 stands for no default command.
        item->defaultCommand = command != nullptr ? commandRecordOf(command).id : 0;
      }
      return 0;
    case kMsgStringItemSetText:
      if (auto* item = dynamic_cast<NativeStringItem*>(itemOfId(wParam))) {
        setText(item, objectOf(lParam));
        // New text can change the space the item needs, so the layout is redone starting from this
        // item.
        m.LayoutFromItem(item);
      }
      return 1;
    case kMsgImageItemSetImage:
      if (auto* item = dynamic_cast<NativeImageItem*>(itemOfId(wParam))) {
        setImage(item, objectOf(lParam));
        m.LayoutFromItem(item);
      }
      return 1;
    case kMsgCommitItem:
      if (NativeItem* item = itemOfId(wParam)) item->CommitValue();
      return 0;
    case kMsgSpacerSetMinimumSize:
      if (auto* item = dynamic_cast<NativeSpacer*>(itemOfId(wParam))) {
        const int32_t* block = blockOf(lParam);
        item->SetMinimumSize(block[0], block[1]);
        m.LayoutFromItem(item);
      }
      return 0;
    case kMsgSetItemLabel:
      if (NativeItem* item = itemOfId(wParam)) {
        const std::u16string text = javaStringText(objectOf(lParam));
        m.SetItemLabel(item, text.c_str(), static_cast<int32_t>(text.size()));
      }
      return 0;
    default:
      return 0;  // the other item kinds' messages
  }
}

LRESULT FormWnd::onCreateItem(WPARAM kind, ObjectHeader* object) {
  if (object == nullptr) return 0;
  ItemManager& m = *_itemManager;
  // Alert, List and TextBox are screens, not Items, in the MIDP API, so they must branch off
  // before the Item layout field is read below. The Alert's answer is 1 rather than an item id.
  if (kind == kKindAlert) return onCreateAlert(object);
  if (kind == kKindList) return onCreateList(object);
  if (kind == kKindChoiceGroup) return onCreateChoiceGroup(object);
  if (kind == kKindTextBox) return onCreateTextBox(object);
  if (kind == kKindTextField) return onCreateTextField(object);
  if (kind == kKindDateField || kind == kKindGauge) return onCreateDateGauge(kind, object);
  const int32_t itemLayout = javaField<int32_t>(object, layout::Item::field_layout);
  NativeItem* made = nullptr;
  switch (kind) {
    case kKindStringItem: {
      const std::u16string text = javaStringText(refField(object, layout::StringItem::field_text));
      const int32_t appearance =
          effectiveAppearance(object, javaField<int32_t>(object, layout::StringItem::field_appearanceMode));
      made = m.CreateStringItem(text.c_str(), static_cast<int32_t>(text.size()), appearance, itemLayout);
      break;
    }
    case kKindImageItem: {
      const ImageOf image(refField(object, layout::ImageItem::field_imageCopy));
      const int32_t appearance =
          effectiveAppearance(object, javaField<int32_t>(object, layout::ImageItem::field_appearanceMode));
      made = m.CreateImageItem(image.bitmap, image.width, image.height, appearance, itemLayout);
      break;
    }
    case kKindCustomItem:
      made = createCustomItem(m, itemLayout);
      break;
    case kKindSpacer:
      // A Spacer returns directly and skips setLabel, as MIDP spacers cannot carry a label.
      return nativeIdOf(m.CreateSpacer(javaField<int32_t>(object, layout::Spacer::field_minWidth),
                                       javaField<int32_t>(object, layout::Spacer::field_minHeight), itemLayout));
    default:
      return 0;  // the kinds whose classes come later
  }
  // The label is set on the finished item, so a failed creation has to leave first; the sender
  // sees it as id 0.
  if (made == nullptr) return 0;
  setLabel(m, made, object);
  return nativeIdOf(made);
}

// A centred image item over a centred text item.
LRESULT FormWnd::onCreateAlert(ObjectHeader* alert) {
  ItemManager& m = *_itemManager;
  // Both parts start empty and are filled through the same setImage and setText steps that onAlert
  // uses for later changes. The two pointers are kept so that onAlert can reach the parts without
  // an id.
  alertImage = m.CreateImageItem(nullptr, 0, 0, kPlain, kLayoutCentre);
  if (alertImage != nullptr) {
    setImage(alertImage, refField(alert, layout::Alert::field_imageCopy));
    m.LayoutFromItem(alertImage);
  }
  alertText = m.CreateStringItem(u"", 0, kPlain, kLayoutCentre);
  if (alertText != nullptr) {
    setText(alertText, refField(alert, layout::Alert::field_text));
    m.LayoutFromItem(alertText);
  }
  return 1;
}

LRESULT FormWnd::onAlert(WPARAM op, ObjectHeader* object) {
  ItemManager& m = *_itemManager;
  switch (op) {
    case kAlertSetString:
      // The part is null when its creation failed or the Alert was dismissed; then only the scroll
      // bar state is answered.
      if (alertText != nullptr) {
        setText(alertText, object);
        m.LayoutFromItem(alertText);
      }
      return scrollBarShown();
    case kAlertSetImage:
      if (alertImage != nullptr) {
        setImage(alertImage, object);
        m.LayoutFromItem(alertImage);
      }
      return scrollBarShown();
    case kAlertSetIndicator:
      removeAlertIndicator();  // the new one, if any, is created next
      return 0;
    case kAlertDismiss:
      m.RemoveAllItems();
      // These pointers refer to items the manager has just removed. Left set, a later ticker or
      // Alert message would work on a removed item instead of finding null.
      ticker = nullptr;
      alertImage = nullptr;
      alertText = nullptr;
      alertIndicator = nullptr;
      return 0;
    default:
      return 0;
  }
}

LRESULT FormWnd::onSetTicker(ObjectHeader* text) {
  ItemManager& m = *_itemManager;
  if (text != nullptr) {
    const std::u16string chars = javaStringText(text);
    // An existing ticker is given the new text in place; an item is created only when there is
    // none, so repeated calls do not add a second ticker.
    if (ticker == nullptr) {
      ticker = m.CreateTicker(chars.c_str(), static_cast<int32_t>(chars.size()));
    } else {
      ticker->SetTickerText(chars.c_str(), static_cast<int32_t>(chars.size()));
    }
  } else if (ticker != nullptr) {
    // Removal goes through ReplaceItems with no new item rather than through the ticker pointer,
    // so the pointer has to be cleared separately afterwards.
    m.ReplaceItems(nullptr, 0, 1);
    ticker = nullptr;
  }
  return 1;
}

}  // namespace vylo::form
