// An item as the back end commits it: its UID, its fields with their values
// and per-value attribute bits, and an event's repeat rule. The natives fill
// it from the Java item; strings are UTF-8, dates UTC milliseconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vylo::pim {

struct PimFieldValue {
  std::string text;                   // string fields
  std::vector<std::string> elements;  // string-array fields; a missing element is ""
  int64_t date = 0;                   // date fields
  int32_t number = 0;                 // int fields
  bool flag = false;                  // boolean fields
  int32_t attributes = 0;
};

struct PimFieldDescription {
  int32_t field = 0;
  std::vector<PimFieldValue> values;
};

struct PimRepeatDescription {
  int32_t frequency = 0;  // 0: the event does not repeat
  int32_t count = 0;
  int32_t interval = 0;
  int32_t dayInWeek = 0;
  int32_t dayInMonth = 0;
  int32_t monthInYear = 0;
  int64_t end = 0;
  bool hasEnd = false;
};

struct PimItemDescription {
  std::string uid;  // lower-case hex object id; empty for a new item
  std::vector<PimFieldDescription> fields;
  bool hasRepeat = false;
  PimRepeatDescription repeat;
};

}  // namespace vylo::pim
