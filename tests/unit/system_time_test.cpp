// Calendar times without a time zone: SYSTEMTIME to FILETIME and back across
// the span they share, leap years, and fields or counts out of range.
#include <gtest/gtest.h>

#include "platform/system_time.h"

namespace vylo::platform {
namespace {

// Tests the conversions between SYSTEMTIME and FILETIME, which counts 100-nanosecond ticks from
// the start of 1601. Known pairs are checked in both directions, then a 400-year cycle is walked
// day by day, and last come fields, counts and null pointers that must be refused. Two helpers
// join and split the two 32-bit halves of a FILETIME, so that the tests can work with plain 64-bit
// counts.
uint64_t ticksOf(const FILETIME& ft) { return static_cast<uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime; }

FILETIME fileTime(uint64_t ticks) { return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)}; }

// The cases include both ends of the range: tick 0 and the last millisecond of 30827. In the 2000
// case the 789 milliseconds show up as the final 7890000 ticks.
TEST(SystemTime, CalendarFieldsRoundTripThroughFileTime) {
  struct Case {
    SYSTEMTIME time;  // wDayOfWeek as FileTimeToSystemTime gives it back
    uint64_t ticks;
  } cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000},
      {{2000, 2, 2, 29, 12, 34, 56, 789}, 125963012967890000},  // 2000 is a leap year
      {{2024, 3, 5, 1, 0, 0, 0, 0}, 133537248000000000},
      {{30827, 12, 5, 31, 23, 59, 59, 999}, 0x7FFF35F4F06C58F0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time.wYear);
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.time, &ft));
    EXPECT_EQ(ticksOf(ft), c.ticks);
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, c.time.wYear);
    EXPECT_EQ(back.wMonth, c.time.wMonth);
    EXPECT_EQ(back.wDayOfWeek, c.time.wDayOfWeek);
    EXPECT_EQ(back.wDay, c.time.wDay);
    EXPECT_EQ(back.wHour, c.time.wHour);
    EXPECT_EQ(back.wMinute, c.time.wMinute);
    EXPECT_EQ(back.wSecond, c.time.wSecond);
    EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
  }
}

TEST(SystemTime, EveryDayOfFourCenturiesRoundTrips) {
  // One whole Gregorian cycle from 1601 (1700, 1800, 1900 not leap; 2000 leap).
  uint64_t ticks = 0;
  int32_t leapDays = 0;
  // The day before tick 0, so that the first pass already counts as a change of month.
  SYSTEMTIME previous{1600, 12, 0, 31, 0, 0, 0, 0};
  // 146097 days are 400 * 365 + 97, and a day has 86400 * 10000000 ticks.
  for (int32_t day = 0; day < 146097; ++day, ticks += 864000000000ULL) {
    const FILETIME ft = fileTime(ticks);
    SYSTEMTIME t{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &t));
    const bool nextDay = t.wDay == previous.wDay + 1 && t.wMonth == previous.wMonth;
    // A new month may begin only once the previous one has reached its last day, so a skipped or
    // repeated day fails here.
    const bool nextMonth = t.wDay == 1 && previous.wDay == daysInMonth(previous.wYear, previous.wMonth);
    ASSERT_TRUE(nextDay || nextMonth) << t.wYear << "-" << t.wMonth << "-" << t.wDay;
    if (t.wMonth == 2 && t.wDay == 29) ++leapDays;
    FILETIME again{};
    ASSERT_TRUE(SystemTimeToFileTime(&t, &again));
    ASSERT_EQ(ticksOf(again), ticks);
    previous = t;
  }
  // 400 years hold 100 multiples of four, less 1700, 1800 and 1900.
  EXPECT_EQ(leapDays, 97);
}

// The third member is the day of the week; it is 0 in every row here, while the valid time further
// down has 0 there as well, so the refusals come from the other fields.
TEST(SystemTime, FieldsOutOfRangeAreRefused) {
  const SYSTEMTIME bad[] = {
      {1900, 2, 0, 29, 0, 0, 0, 0},   // 1900 is not a leap year
      {2023, 4, 0, 31, 0, 0, 0, 0},
      {2023, 1, 0, 0, 0, 0, 0, 0},
      {2023, 0, 0, 1, 0, 0, 0, 0},
      {2023, 13, 0, 1, 0, 0, 0, 0},
      {2023, 1, 0, 1, 24, 0, 0, 0},
      {2023, 1, 0, 1, 0, 60, 0, 0},
      {2023, 1, 0, 1, 0, 0, 60, 0},
      {2023, 1, 0, 1, 0, 0, 0, 1000},
      {1600, 12, 0, 31, 23, 59, 59, 999},
      {30828, 1, 0, 1, 0, 0, 0, 0},
  };
  for (const SYSTEMTIME& t : bad) {
    // A nonzero filler makes a write to the result visible when the conversion fails.
    FILETIME ft{7, 7};
    EXPECT_FALSE(SystemTimeToFileTime(&t, &ft)) << t.wYear << "-" << t.wMonth << "-" << t.wDay << " " << t.wHour;
    EXPECT_EQ(ft.dwLowDateTime, 7u) << "left untouched";
  }
  // A valid time, so that the null result pointer is the sole reason for the refusal.
  const SYSTEMTIME good{2023, 1, 0, 1, 0, 0, 0, 0};
  EXPECT_FALSE(SystemTimeToFileTime(&good, nullptr));
  EXPECT_FALSE(SystemTimeToFileTime(nullptr, nullptr));
}

TEST(SystemTime, CountsPastTheLastYearAreRefused) {
  SYSTEMTIME t{};
  // The first count lies one millisecond past the last valid one, at the start of 30828; the
  // others are the largest signed value, the top bit alone and all bits set.
  for (uint64_t ticks : {0x7FFF35F4F06C58F0ULL + 10000, 0x7FFFFFFFFFFFFFFFULL, 0x8000000000000000ULL, ~0ULL}) {
    const FILETIME ft = fileTime(ticks);
    EXPECT_FALSE(FileTimeToSystemTime(&ft, &t)) << std::hex << ticks;
  }
  EXPECT_FALSE(FileTimeToSystemTime(nullptr, &t));
}

}  // namespace
}  // namespace vylo::platform
