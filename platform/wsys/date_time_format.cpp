#include "platform/wsys/date_time_format.h"

#include <algorithm>

namespace vylo::wsys {

namespace {

constexpr const char16_t* kMonthNames[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                             u"July",    u"August",   u"September", u"October", u"November", u"December"};
constexpr const char16_t* kDayNames[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                          u"Thursday", u"Friday", u"Saturday"};

PickerField fieldOf(char16_t letter, int32_t run) {
  switch (letter) {
    case u'd': return run >= 3 ? PickerField::kDayName : PickerField::kDay;
    case u'M': return run >= 3 ? PickerField::kMonthName : PickerField::kMonth;
    case u'y': return PickerField::kYear;
    case u'H': return PickerField::kHour24;
    case u'h': return PickerField::kHour12;
    case u'm': return PickerField::kMinute;
    case u's': return PickerField::kSecond;
    case u't': return PickerField::kAmPm;
    default: return PickerField::kLiteral;
  }
}

void addLiteral(std::vector<FormatPart>* parts, std::u16string_view text) {
  if (text.empty()) return;
  if (parts->empty() || parts->back().field != PickerField::kLiteral) parts->push_back(FormatPart{});
  parts->back().literal.append(text);
}

std::u16string number(int32_t value, int32_t width) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value > 0);
  while (static_cast<int32_t>(digits.size()) < width) digits.insert(digits.begin(), u'0');
  return digits;
}

std::u16string nameText(const char16_t* name, int32_t letters) {
  std::u16string full(name);
  return letters == 3 ? full.substr(0, 3) : full;
}

int32_t dayOfWeek(const SYSTEMTIME& time) {
  platform::FILETIME ft;
  SYSTEMTIME withDay;
  if (!platform::SystemTimeToFileTime(&time, &ft) || !platform::FileTimeToSystemTime(&ft, &withDay)) return 0;
  return withDay.wDayOfWeek;
}

}  // namespace

std::vector<FormatPart> parseDateTimeFormat(std::u16string_view format) {
  std::vector<FormatPart> parts;
  size_t i = 0;
  while (i < format.size()) {
    const char16_t c = format[i];
    if (c == u'\'') {
      if (i + 1 < format.size() && format[i + 1] == u'\'') {  // '' outside quotes: one quote
        addLiteral(&parts, u"'");
        i += 2;
        continue;
      }
      std::u16string quoted;
      for (++i; i < format.size(); ++i) {
        if (format[i] != u'\'') {
          quoted += format[i];
        } else if (i + 1 < format.size() && format[i + 1] == u'\'') {
          quoted += u'\'';
          ++i;
        } else {
          break;
        }
      }
      ++i;  // the closing quote (an unclosed one runs to the end)
      addLiteral(&parts, quoted);
      continue;
    }
    size_t end = i;
    while (end < format.size() && format[end] == c) ++end;
    const auto run = static_cast<int32_t>(end - i);
    const PickerField field = fieldOf(c, run);
    if (field == PickerField::kLiteral) {
      addLiteral(&parts, format.substr(i, end - i));
    } else {
      parts.push_back(FormatPart{field, run, {}});
    }
    i = end;
  }
  return parts;
}

std::u16string partText(const FormatPart& part, const SYSTEMTIME& time) {
  const int32_t width = std::min(part.letters, 2);  // dd, MM, HH...: two digits
  switch (part.field) {
    case PickerField::kLiteral: return part.literal;
    case PickerField::kDay: return number(time.wDay, width);
    case PickerField::kDayName: return nameText(kDayNames[dayOfWeek(time)], part.letters);
    case PickerField::kMonth: return number(time.wMonth, width);
    case PickerField::kMonthName: return nameText(kMonthNames[std::clamp<int32_t>(time.wMonth, 1, 12) - 1], part.letters);
    case PickerField::kYear:
      if (part.letters == 1) return number(time.wYear % 10, 1);
      if (part.letters == 2) return number(time.wYear % 100, 2);
      return number(time.wYear, 1);
    case PickerField::kHour24: return number(time.wHour, width);
    case PickerField::kHour12: return number(fieldValue(PickerField::kHour12, time), width);
    case PickerField::kMinute: return number(time.wMinute, width);
    case PickerField::kSecond: return number(time.wSecond, width);
    case PickerField::kAmPm: {
      const std::u16string both = time.wHour < 12 ? u"AM" : u"PM";
      return part.letters == 1 ? both.substr(0, 1) : both;
    }
  }
  return {};
}

bool isSelectableField(PickerField field) { return field != PickerField::kLiteral && field != PickerField::kDayName; }

int32_t typedDigits(PickerField field) {
  switch (field) {
    case PickerField::kYear: return 4;
    case PickerField::kDay:
    case PickerField::kMonth:
    case PickerField::kMonthName:
    case PickerField::kHour24:
    case PickerField::kHour12:
    case PickerField::kMinute:
    case PickerField::kSecond: return 2;
    default: return 0;
  }
}

int32_t fieldValue(PickerField field, const SYSTEMTIME& time) {
  switch (field) {
    case PickerField::kDay:
    case PickerField::kDayName: return time.wDay;
    case PickerField::kMonth:
    case PickerField::kMonthName: return time.wMonth;
    case PickerField::kYear: return time.wYear;
    case PickerField::kHour24: return time.wHour;
    case PickerField::kHour12: return time.wHour % 12 == 0 ? 12 : time.wHour % 12;
    case PickerField::kMinute: return time.wMinute;
    case PickerField::kSecond: return time.wSecond;
    case PickerField::kAmPm: return time.wHour < 12 ? 0 : 1;
    default: return 0;
  }
}

int32_t fieldMinimum(PickerField field) {
  switch (field) {
    case PickerField::kDay:
    case PickerField::kMonth:
    case PickerField::kMonthName:
    case PickerField::kHour12: return 1;
    case PickerField::kYear: return platform::kFirstSystemTimeYear;
    default: return 0;
  }
}

int32_t fieldMaximum(PickerField field, const SYSTEMTIME& time) {
  switch (field) {
    case PickerField::kDay: return platform::daysInMonth(time.wYear, time.wMonth);
    case PickerField::kMonth:
    case PickerField::kMonthName: return 12;
    case PickerField::kYear: return platform::kLastSystemTimeYear;
    case PickerField::kHour24: return 23;
    case PickerField::kHour12: return 12;
    case PickerField::kMinute:
    case PickerField::kSecond: return 59;
    case PickerField::kAmPm: return 1;
    default: return 0;
  }
}

SYSTEMTIME withFieldValue(const SYSTEMTIME& time, PickerField field, int32_t value) {
  SYSTEMTIME t = time;
  const auto v = static_cast<platform::WORD>(std::clamp(value, fieldMinimum(field), fieldMaximum(field, time)));
  switch (field) {
    case PickerField::kDay: t.wDay = v; break;
    case PickerField::kMonth:
    case PickerField::kMonthName: t.wMonth = v; break;
    case PickerField::kYear: t.wYear = v; break;
    case PickerField::kHour24: t.wHour = v; break;
    case PickerField::kHour12: t.wHour = static_cast<platform::WORD>(v % 12 + (time.wHour >= 12 ? 12 : 0)); break;
    case PickerField::kMinute: t.wMinute = v; break;
    case PickerField::kSecond: t.wSecond = v; break;
    case PickerField::kAmPm: t.wHour = static_cast<platform::WORD>(time.wHour % 12 + (v != 0 ? 12 : 0)); break;
    default: return t;
  }
  t.wDay = static_cast<platform::WORD>(std::min<int32_t>(t.wDay, platform::daysInMonth(t.wYear, t.wMonth)));
  t.wDayOfWeek = static_cast<platform::WORD>(dayOfWeek(t));
  return t;
}

bool clampPickerTime(const SYSTEMTIME& in, SYSTEMTIME* out) {
  if (in.wMonth < 1 || in.wMonth > 12 || in.wDay < 1 || in.wDay > platform::daysInMonth(in.wYear, in.wMonth) ||
      in.wHour > 23 || in.wMinute > 59 || in.wSecond > 59 || in.wMilliseconds > 999) {
    return false;
  }
  SYSTEMTIME t = in;
  if (in.wYear < platform::kFirstSystemTimeYear) {
    t = SYSTEMTIME{platform::kFirstSystemTimeYear, 1, 0, 1, 0, 0, 0, 0};
  } else if (in.wYear > platform::kLastSystemTimeYear) {
    t = SYSTEMTIME{platform::kLastSystemTimeYear, 12, 0, 31, 23, 59, 59, 999};
  }
  t.wDayOfWeek = static_cast<platform::WORD>(dayOfWeek(t));
  *out = t;
  return true;
}

}  // namespace vylo::wsys
