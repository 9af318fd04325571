// The form window's DateField and Gauge messages: creating them from their
// Java objects (kinds 10 and 12, the date from the pending statics), the
// application's changes (0x8077 and 0x8079 by id) and the Alert's indicator,
// which is the one gauge of an Alert: the indicator message takes the
// present one away, the creation that follows it adds the new one. An id
// that names no item of the kind changes nothing.
#include "generated/rom_layout.h"
#include "native/form/command_record.h"
#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "native/form/items/native_date_field.h"
#include "native/form/items/native_gauge.h"
#include "native/form/java_peers.h"
#include "native/form/pending_statics.h"

namespace vylo::form {

using namespace vylo::wsys;
namespace layout = romlayout;

namespace {

constexpr WPARAM kKindDateField = 10;
constexpr int32_t kOpSetInputMode = 0;
constexpr int32_t kOpSetDate = 1;

// {op, mode, high, low, has date}
struct DateBlock {
  int32_t op, mode, high, low, hasDate;
};
// {maximum or kGaugeKeepMaximum, value}
struct GaugeBlock {
  int32_t max, value;
};

template <class Block>
const Block* blockOf(LPARAM lParam) {
  return reinterpret_cast<const Block*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam)));
}

void setLabelOf(ItemManager& m, NativeItem* item, ObjectHeader* itemObject) {
  ObjectHeader* label = refField(itemObject, layout::Item::field_label);
  if (label == nullptr) return;
  const std::u16string text = javaStringText(label);
  m.SetItemLabel(item, text.c_str(), static_cast<int32_t>(text.size()));
}

}  // namespace

LRESULT FormWnd::onCreateDateGauge(WPARAM kind, ObjectHeader* object) {
  ItemManager& m = *_itemManager;
  const int32_t itemLayout = javaField<int32_t>(object, layout::Item::field_layout);
  NativeItem* made = nullptr;
  if (kind == kKindDateField) {
    made = m.CreateDateField(javaField<int32_t>(object, layout::DateField::field_mode), pendingDateLow(),
                             pendingDateHigh(), pendingHasDate(), itemLayout);
  } else {
    // An Alert shows one indicator: a creation while one is there replaces it.
    const bool indicator = alertText != nullptr || alertImage != nullptr;
    if (indicator) removeAlertIndicator();
    NativeGauge* gauge = m.CreateGauge(javaField<uint8_t>(object, layout::Gauge::field_interactive) != 0,
                                       javaField<int32_t>(object, layout::Gauge::field_maxValue),
                                       javaField<int32_t>(object, layout::Gauge::field_value), itemLayout);
    if (indicator) alertIndicator = gauge;
    made = gauge;
  }
  if (made == nullptr) return 0;
  setLabelOf(m, made, object);
  return nativeIdOf(made);
}

void FormWnd::removeAlertIndicator() {
  if (alertIndicator == nullptr || _itemManager == nullptr) return;
  const int32_t index = _itemManager->IndexOf(alertIndicator);
  alertIndicator = nullptr;
  if (index >= 0) _itemManager->ReplaceItems(nullptr, index, 1);
}

LRESULT FormWnd::onDateGaugeProtocol(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (lParam == 0) return 1;
  NativeItem* item = itemOfId(wParam);
  if (msg == kMsgDateField) {
    auto* field = dynamic_cast<NativeDateField*>(item);
    const auto* block = blockOf<DateBlock>(lParam);
    if (field == nullptr) return 1;
    if (block->op == kOpSetInputMode) field->SetInputMode(block->mode);
    if (block->op == kOpSetInputMode || block->op == kOpSetDate) field->SetDate(block->low, block->high, block->hasDate != 0);
    return 1;
  }
  auto* gauge = dynamic_cast<NativeGauge*>(item);
  const auto* block = blockOf<GaugeBlock>(lParam);
  if (gauge == nullptr) return 1;
  const bool indefiniteBefore = gauge->maxValue == kGaugeIndefinite;
  if (block->max != kGaugeKeepMaximum) gauge->SetMaxValue(block->max);
  gauge->SetValue(block->value);
  // Between a bar and a 32 x 32 square the item changes height.
  if (indefiniteBefore != (gauge->maxValue == kGaugeIndefinite)) _itemManager->LayoutFromItem(gauge);
  return 1;
}

}  // namespace vylo::form
