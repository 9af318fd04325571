// The item manager: the child windows that make up the shown screen's
// content (ticker strip, List or TextBox control, a Form's items, an Alert's
// parts) in display order, stacked from the top of the form window's client
// area, each label in a window of its own above its item; the vertical scroll
// bar kept in step with the content; the focused item's commands; small pools
// of idle windows of the kinds a Form replaces often. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "native/form/native_item.h"
#include "platform/wsys/gdi.h"
#include "layout/object_layout.h"

namespace vylo::form {

class NativeCustomItem;
class NativeStringItem;
class NativeImageItem;
class NativeSpacer;
class NativeTicker;
class NativeList;
class NativeChoiceGroup;
class NativeTextBox;
class NativeTextField;
class NativeDateField;
class NativeGauge;

constexpr int32_t kItemMargin = 3;   // from the client's left
constexpr int32_t kItemGap = 5;      // above every item and label
constexpr size_t kPoolLimit = 15;    // idle objects per pool
constexpr int32_t kStringItemLabelAppearance = 3;

enum class ItemPool { StringItem, ChoiceGroup, PopupChoiceGroup, ImageItem, Gauge, CustomItem, Count };

class ItemManager {
 public:
  explicit ItemManager(HWND formWindow);
  ~ItemManager();
  ItemManager(const ItemManager&) = delete;
  ItemManager& operator=(const ItemManager&) = delete;

  // 0 for null; else the item gets the form's font, goes last and is laid out.
  BOOL AppendItem(NativeItem* item);
  // Items are made in the form's order: the first control that takes the
  // user's input (a text or date field, a choice group, an interactive
  // gauge) takes the focus, so keys reach it at once.
  void FocusIfFirst(NativeItem* item);
  // The ticker: in front of every item.
  BOOL PrependItem(NativeItem* item);
  // (item, i, 0) inserts, (null, i, 1) removes, (item, i, 1) replaces. A
  // non-null item is taken from where it is in `items` (creation appends it).
  BOOL ReplaceItems(NativeItem* item, int32_t index, int32_t count);
  // Every item, label and pooled window goes.
  void RemoveAllItems();
  // length -1: up to the terminating zero.
  void SetItemLabel(NativeItem* item, const char16_t* text, int32_t length);
  void LayoutFrom(int32_t index);
  void LayoutFromItem(NativeItem* item);
  // True when the content is taller than the client area.
  bool UpdateScrollBar();
  void ScrollBy(int32_t delta);
  void KeepTickerOnTop();
  // Scrolls until the item's window is in view.
  void ScrollIntoView(NativeItem* item);
  void OnItemFocus(NativeItem* item);
  void OnItemKillFocus(NativeItem* item, HWND gaining);
  BOOL AddItemCommand(NativeItem* item, ObjectHeader* command);
  BOOL RemoveItemCommand(NativeItem* item, ObjectHeader* command);
  // Client width less a scroll bar and the margins.
  void UpdateItemWidth();

  // Pools: the most recently given back object, its window shown; null when empty.
  NativeItem* TakeFromPool(ItemPool pool);
  // A full pool destroys the object instead.
  void GiveBack(ItemPool pool, NativeItem* item);

  int32_t IndexOf(const NativeItem* item) const;  // -1 when absent
  NativeItem* ItemOfWindow(HWND hwnd) const;      // the item whose window it is, or null
  NativeItem* FocusedItem() const;                // the item whose window has the focus, or null
  NativeStringItem* LabelOf(const NativeItem* item) const;
  // The form window's font, or the system font.
  wsys::HGDIOBJ FormFont() const;
  // A child's rectangle in the form window's client coordinates.
  wsys::RECT RectInForm(HWND child) const;
  // The part of the client area the items scroll through: all of it but a
  // shown ticker's strip, which stays at the top under the title.
  wsys::RECT ItemView() const;

  // Factories (each takes from its pool or creates, sets up and appends).
  NativeStringItem* CreateStringItem(const char16_t* text, int32_t length, int32_t appearance, int32_t layout);
  NativeImageItem* CreateImageItem(wsys::HBITMAP bitmap, int32_t width, int32_t height, int32_t appearance,
                                   int32_t layout);
  // Content width x height (items/custom_item_factory.cpp).
  NativeCustomItem* CreateCustomItem(int32_t width, int32_t height, int32_t layout);
  NativeSpacer* CreateSpacer(int32_t minWidth, int32_t minHeight, int32_t layout);
  NativeTicker* CreateTicker(const char16_t* text, int32_t length);
  NativeList* CreateList(int32_t choiceType);  // items/list_item_factories.cpp
  NativeChoiceGroup* CreateChoiceGroup(int32_t choiceType, int32_t layout);
  NativeTextBox* CreateTextBox();  // items/text_item_factories.cpp
  NativeTextField* CreateTextField(int32_t layout);
  NativeDateField* CreateDateField(int32_t mode, int32_t dateLow, int32_t dateHigh, bool hasDate,
                                   int32_t layout);  // items/date_gauge_factories.cpp
  NativeGauge* CreateGauge(bool interactive, int32_t maxValue, int32_t value, int32_t layout);

  int32_t itemWidth = 0;
  HWND window = nullptr;
  std::vector<NativeItem*> items;
  std::map<const NativeItem*, NativeStringItem*> labels;
  NativeItem* focusedItem = nullptr;
  std::array<std::vector<NativeItem*>, static_cast<size_t>(ItemPool::Count)> pools;

 private:
  void Dispose(NativeItem* item);
  void DestroyLabel(const NativeItem* item);
  int32_t PlaceWindow(HWND hwnd, int32_t layout, int32_t y, HWND after);
};

// Destroys an item's window for good: the object deletes itself on its
// final message.
void destroyItem(NativeItem* item);

// The pool a retired item goes back to; Count for classes that have none.
ItemPool poolOf(NativeItem* item);
NativeItem* labelAsItem(NativeStringItem* label);

// The width of a window's vertical scroll bar.
int32_t scrollBarWidth();
// A window's client rectangle (empty for no window).
wsys::RECT clientOf(HWND hwnd);

}  // namespace vylo::form
