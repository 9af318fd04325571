/*
 * Converts between calendar fields, counts of 100-nanosecond ticks since 1601 and milliseconds
 * since 1970. Both directions pass through a day number, 0 being 1601-01-01, and the milliseconds
 * within that day; ticks short of a millisecond are dropped. The two functions for milliseconds
 * since 1970 build on the two FILETIME conversions and shift by the epoch offset, so the field
 * checks sit in one place.
 */
#include "platform/system_time.h"

#include <algorithm>

#include "platform/clock.h"

namespace vylo::platform {

namespace {

constexpr int64_t kTicksPerMilli = 10000;
constexpr int64_t kMillisPerDay = 86400000;

// Days from 1601-01-01 to the date. 1601 starts a 400-year cycle, so the
// count works in whole cycles from there.
int64_t daysSince1601(int32_t year, int32_t month, int32_t day) {
  const int64_t y = (month <= 2 ? year - 1 : year) - 1600;  // March-based years: the leap day ends a year
  const int64_t era = y / 400;                              // y >= 0 for every accepted year
  const int64_t yearOfEra = y - era * 400;
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0, 31, 61, 92
  // and so on. January is month 10 and gives 306, which the final subtraction turns into day 0 for
  // 1601-01-01.
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Day 0 of the March-based count is 1600-03-01, 306 days before 1601-01-01.
  return era * 146097 + dayOfEra - 306;
}

void dateFromDays(int64_t days, int32_t* year, int32_t* month, int32_t* day) {
  const int64_t z = days + 306;
  const int64_t era = z / 146097;
  const int64_t dayOfEra = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters only on day 146096, the
  // leap day that ends the cycle: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would
  // give 400.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Undoes the month formula above: day 305 gives 9, December, and day 306 gives 10, January.
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  *day = static_cast<int32_t>(dayOfYear - (153 * mp + 2) / 5 + 1);
  *month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  *year = static_cast<int32_t>(yearOfEra + era * 400 + 1600 + (*month <= 2 ? 1 : 0));
}

}  // namespace

bool isLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t daysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* in, FILETIME* out) {
  if (in == nullptr || out == nullptr) return 0;
  const SYSTEMTIME& t = *in;
  // The lower bound on the year also keeps the day number from going negative, which the unsigned
  // tick count could not hold.
  if (t.wYear < kFirstSystemTimeYear || t.wYear > kLastSystemTimeYear || t.wMonth < 1 || t.wMonth > 12 ||
      t.wDay < 1 || t.wDay > daysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 ||
      t.wMilliseconds > 999) {
    return 0;
  }
  const int64_t millis = daysSince1601(t.wYear, t.wMonth, t.wDay) * kMillisPerDay +
                         ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * int64_t{1000} + t.wMilliseconds;
  const uint64_t ticks = static_cast<uint64_t>(millis) * kTicksPerMilli;
  out->dwLowDateTime = static_cast<DWORD>(ticks);
  out->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return 1;
}

BOOL FileTimeToSystemTime(const FILETIME* in, SYSTEMTIME* out) {
  if (in == nullptr || out == nullptr) return 0;
  const uint64_t ticks = static_cast<uint64_t>(in->dwHighDateTime) << 32 | in->dwLowDateTime;
  if (ticks >> 63 != 0) return 0;
  const int64_t millis = static_cast<int64_t>(ticks / kTicksPerMilli);
  const int64_t days = millis / kMillisPerDay;
  const int64_t inDay = millis % kMillisPerDay;
  int32_t year, month, day;
  dateFromDays(days, &year, &month, &day);
  // A count with the highest bit clear can still reach into 30828. The check comes before the
  // first write, so a refused count leaves *out as it was.
  if (year > kLastSystemTimeYear) return 0;
  out->wYear = static_cast<WORD>(year);
  out->wMonth = static_cast<WORD>(month);
  out->wDay = static_cast<WORD>(day);
  out->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  out->wHour = static_cast<WORD>(inDay / 3600000);
  out->wMinute = static_cast<WORD>(inDay / 60000 % 60);
  out->wSecond = static_cast<WORD>(inDay / 1000 % 60);
  out->wMilliseconds = static_cast<WORD>(inDay % 1000);
  return 1;
}

namespace {

uint64_t fileTimeCount(const FILETIME& ft) {
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// The last millisecond a SYSTEMTIME holds, 30827-12-31 23:59:59.999.
int64_t lastMillis() {
  // Worked out once, on the first call, by the conversion that also checks the fields, so the
  // clamp and the accepted range stay in step.
  static const int64_t last = [] {
    // The third value is the day of the week, which the conversion ignores; the day is the 31.
    const SYSTEMTIME end{kLastSystemTimeYear, 12, 0, 31, 23, 59, 59, 999};
    FILETIME ft{0, 0};
    SystemTimeToFileTime(&end, &ft);
    return static_cast<int64_t>(fileTimeCount(ft) / kTicksPerMilli) - kFileTimeEpochOffsetMs;
  }();
  return last;
}

}  // namespace

SYSTEMTIME systemTimeOfMillis(int64_t millis) {
  // Clamped first: Long.MIN_VALUE and MAX_VALUE would overflow the count.
  const int64_t clamped = std::clamp(millis, -kFileTimeEpochOffsetMs, lastMillis());
  // The clamp makes the sum zero or more, so the cast keeps its value. For millis 0 the day number
  // is 134774, and (134774 + 1) % 7 = 4 makes 1970-01-01 a Thursday.
  const auto count = static_cast<uint64_t>(clamped + kFileTimeEpochOffsetMs) * kTicksPerMilli;
  const FILETIME ft{static_cast<DWORD>(count), static_cast<DWORD>(count >> 32)};
  SYSTEMTIME time{kFirstSystemTimeYear, 1, 1, 1, 0, 0, 0, 0};
  FileTimeToSystemTime(&ft, &time);
  return time;
}

int64_t millisOfSystemTime(const SYSTEMTIME& time) {
  FILETIME ft{0, 0};
  // 1970-01-01 00:00 gives 0 as well, so the result alone does not tell a refusal from that time.
  if (!SystemTimeToFileTime(&time, &ft)) return 0;
  return static_cast<int64_t>(fileTimeCount(ft) / kTicksPerMilli) - kFileTimeEpochOffsetMs;
}

DWORD GetTickCount() { return tickCountMillis(); }

}  // namespace vylo::platform
