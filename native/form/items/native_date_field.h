// A DateField in a Form: a date-time picker showing the date, the time of
// day or both. The application's milliseconds are taken as plain calendar
// fields (the picker shows the UTC fields of the value, whatever the time
// zone). A field without a date shows "?-?-?" until the user picks a time or
// the application sets one; while it has none, committing reports nothing.
// The value reaches the application only through CommitValue (sub-code 14).
#pragma once

#include <cstdint>

#include "native/form/native_item.h"
#include "platform/system_time.h"
#include "platform/wsys/date_time_picker.h"

namespace vylo::form {

constexpr int32_t kDateMode = 1;
constexpr int32_t kTimeMode = 2;
constexpr int32_t kDateTimeMode = 3;

// The format a mode shows while the field has a date (null for another mode).
const char16_t* dateFormatOfMode(int32_t mode);
inline constexpr const char16_t* kNoDateFormat = u"?'-'?'-'?";

struct DateFieldTraits {
  static constexpr const char16_t* className = u"VyloDateField";
  static constexpr const char16_t* superclassName = wsys::WC_DATETIMEPICK;
  // child, visible, tab stop, DTS_APPCANPARSE
  static constexpr DWORD style = 0x50010010;
  static constexpr DWORD exStyle = 0;
};

class NativeDateField : public CommonItemImpl<NativeDateField, DateFieldTraits> {
 public:
  static constexpr bool kInvalidateOnFocus = false;  // the picker redraws its own selection

  NativeDateField(int32_t mode, int32_t low, int32_t high, bool hasDate, int32_t itemLayout);

  // A child of the form below anything visible; shows the format and, with
  // a date, the date given at construction.
  HWND CreateItem(HWND form, int32_t width);
  // A new mode changes the format; the same mode leaves the picker alone.
  void SetInputMode(int32_t mode);
  // The milliseconds' two halves; without a date the picker holds the time
  // but shows the placeholder, and nothing is committed.
  void SetDate(int32_t low, int32_t high, bool hasDate);

  BOOL CommitValue() override;
  BOOL OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  int32_t inputMode;
  int32_t dateLow;
  int32_t dateHigh;
  int32_t dateSet;

 private:
  void ApplyFormat();
  void ApplyDate();
};

}  // namespace vylo::form
