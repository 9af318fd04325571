// Calendar times without a time zone: SYSTEMTIME fields and FILETIME counts
// of 100-nanosecond intervals since 1601-01-01 00:00, converted by plain
// proleptic-Gregorian arithmetic (no time zone, no daylight saving, no leap
// seconds). The served API hands dates over as FILETIME-based milliseconds,
// so these are the one place calendar fields are worked out.
#pragma once

#include <cstdint>

namespace vylo::platform {

using WORD = uint16_t;
using DWORD = uint32_t;
using BOOL = int32_t;

struct SYSTEMTIME {
  WORD wYear;          // 1601..30827
  WORD wMonth;         // 1..12
  WORD wDayOfWeek;     // 0 Sunday..6; ignored by SystemTimeToFileTime
  WORD wDay;           // 1..the days of the month
  WORD wHour;          // 0..23
  WORD wMinute;        // 0..59
  WORD wSecond;        // 0..59
  WORD wMilliseconds;  // 0..999
};

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

// The last year a SYSTEMTIME may hold (FILETIME itself reaches a little
// further, into 30828, but no field set beyond this is accepted).
constexpr WORD kLastSystemTimeYear = 30827;
constexpr WORD kFirstSystemTimeYear = 1601;

// FALSE (and *out untouched) for a null pointer or any field out of range,
// including a day past the end of its month.
BOOL SystemTimeToFileTime(const SYSTEMTIME* in, FILETIME* out);
// FALSE for a null pointer or a count past 30827-12-31 23:59:59.999 (the
// highest bit set, or a year beyond). wDayOfWeek is filled in.
BOOL FileTimeToSystemTime(const FILETIME* in, SYSTEMTIME* out);

// Milliseconds between 1601-01-01 and 1970-01-01.
constexpr int64_t kFileTimeEpochOffsetMs = 11644473600000LL;

// Milliseconds since 1970 as calendar fields; values before 1601 or after
// 30827 are clamped to the first or last millisecond a SYSTEMTIME holds.
SYSTEMTIME systemTimeOfMillis(int64_t millis);
// Calendar fields as milliseconds since 1970; 0 for fields out of range.
int64_t millisOfSystemTime(const SYSTEMTIME& time);

// Calendar helpers the date-time picker shares.
bool isLeapYear(int32_t year);
int32_t daysInMonth(int32_t year, int32_t month);  // 0 for a month outside 1..12

// Milliseconds since the system started, wrapping after 49.7 days.
DWORD GetTickCount();

}  // namespace vylo::platform
