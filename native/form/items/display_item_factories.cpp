// The item manager's factories of the display items: a pooled object is
// reused under its old window (and so its old id); otherwise a new window is
// made at the placeholder rectangle. Every item is appended, the ticker put
// in front.
#include "native/form/item_manager.h"
#include "native/form/items/native_image_item.h"
#include "native/form/items/native_spacer.h"
#include "native/form/items/native_string_item.h"
#include "native/form/items/native_ticker.h"

namespace vylo::form {

namespace {

// A new object whose window could not be made is dropped.
template <class Item, class... Args>
Item* createWindowed(Item* item, Args... args) {
  if (item->CreateItem(args...) != nullptr) return item;
  delete item;
  return nullptr;
}

}  // namespace

NativeStringItem* ItemManager::CreateStringItem(const char16_t* text, int32_t length, int32_t appearance,
                                                int32_t layout) {
  auto* item = static_cast<NativeStringItem*>(TakeFromPool(ItemPool::StringItem));
  if (item == nullptr) item = createWindowed(new NativeStringItem(), window, DWORD{0});
  if (item == nullptr) return nullptr;
  item->appearance = appearance;
  item->maxTextWidth = appearance == kAppearanceButton ? itemWidth - 2 * kButtonInset : itemWidth;
  item->layout = layout;
  item->SetText(text, length);
  AppendItem(item);
  return item;
}

NativeImageItem* ItemManager::CreateImageItem(wsys::HBITMAP bitmap, int32_t width, int32_t height, int32_t appearance,
                                              int32_t layout) {
  auto* item = static_cast<NativeImageItem*>(TakeFromPool(ItemPool::ImageItem));
  if (item == nullptr) item = createWindowed(new NativeImageItem(), window);
  if (item == nullptr) return nullptr;
  item->layout = layout;
  item->appearance = appearance;
  item->SetImage(bitmap, width, height);
  AppendItem(item);
  return item;
}

NativeSpacer* ItemManager::CreateSpacer(int32_t minWidth, int32_t minHeight, int32_t layout) {
  auto* item = new NativeSpacer();
  item->layout = layout;
  item = createWindowed(item, window, minWidth, minHeight);
  if (item == nullptr) return nullptr;
  AppendItem(item);
  return item;
}

NativeTicker* ItemManager::CreateTicker(const char16_t* text, int32_t length) {
  auto* item = createWindowed(new NativeTicker(), window);
  if (item == nullptr) return nullptr;
  item->layout = kLayoutNoMargins;
  item->SetTickerText(text, length);
  PrependItem(item);
  return item;
}

}  // namespace vylo::form
