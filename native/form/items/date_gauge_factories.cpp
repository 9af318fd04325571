// The item manager's factories of DateFields and Gauges. A date field is
// made anew with everything it shows given at construction; a gauge comes
// from its pool (under its old window, so its old id) or is made at the
// placeholder rectangle. A date field, and an interactive gauge, takes the
// focus when no item has it yet.
#include "native/form/item_manager.h"
#include "native/form/items/native_date_field.h"
#include "native/form/items/native_gauge.h"

namespace vylo::form {

NativeDateField* ItemManager::CreateDateField(int32_t mode, int32_t dateLow, int32_t dateHigh, bool hasDate,
                                              int32_t layout) {
  auto* item = new NativeDateField(mode, dateLow, dateHigh, hasDate, layout);
  if (item->CreateItem(window, itemWidth) == nullptr) {
    delete item;
    return nullptr;
  }
  AppendItem(item);
  FocusIfFirst(item);
  return item;
}

NativeGauge* ItemManager::CreateGauge(bool interactive, int32_t maxValue, int32_t value, int32_t layout) {
  auto* item = static_cast<NativeGauge*>(TakeFromPool(ItemPool::Gauge));
  if (item == nullptr) {
    item = new NativeGauge();
    if (item->CreateItem(window) == nullptr) {
      delete item;
      return nullptr;
    }
  }
  item->Setup(interactive, maxValue, value, layout);
  AppendItem(item);
  if (interactive) FocusIfFirst(item);
  return item;
}

}  // namespace vylo::form
