// Inside the date-time picker: its format cut into parts (fields and
// literal text), each part's text for a time, and the fields' values and
// limits as the user edits them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_time.h"

namespace vylo::wsys {

using platform::SYSTEMTIME;

enum class PickerField : uint8_t {
  kLiteral,    // text shown as it is
  kDay,        // d dd
  kDayName,    // ddd dddd: shown only, never selected
  kMonth,      // M MM
  kMonthName,  // MMM MMMM
  kYear,       // y yy yyy...
  kHour24,     // H HH
  kHour12,     // h hh
  kMinute,     // m mm
  kSecond,     // s ss
  kAmPm,       // t tt
};

struct FormatPart {
  PickerField field = PickerField::kLiteral;
  int32_t letters = 0;  // the run's length: d 1, dd 2, ...
  std::u16string literal;
};

// The parts of a format, literals merged; quotes as the header describes.
std::vector<FormatPart> parseDateTimeFormat(std::u16string_view format);

// What the part shows for the time.
std::u16string partText(const FormatPart& part, const SYSTEMTIME& time);

// Fields the user can select: every field but the day's name.
bool isSelectableField(PickerField field);
// Digits a typed value of the field holds: 4 for the year, 2 for the other
// numbers and the month's name, 0 for fields not typed with digits.
int32_t typedDigits(PickerField field);
// The field's value as typed (the hour of a 12-hour field 1-12) and its
// lowest and highest values for the time (the day's by its month).
int32_t fieldValue(PickerField field, const SYSTEMTIME& time);
int32_t fieldMinimum(PickerField field);
int32_t fieldMaximum(PickerField field, const SYSTEMTIME& time);
// The time with the field set to the value, clamped to the field's limits;
// the day then kept within its month. kAmPm takes 0 (AM) or 1 (PM).
SYSTEMTIME withFieldValue(const SYSTEMTIME& time, PickerField field, int32_t value);

// A time for the control: FALSE when a field is out of range; a date before
// 1601 or after 30827 becomes the first or last moment the control holds.
bool clampPickerTime(const SYSTEMTIME& in, SYSTEMTIME* out);

}  // namespace vylo::wsys
