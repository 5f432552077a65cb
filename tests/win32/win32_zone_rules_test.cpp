#include "platform/win32/win32_zone_rules.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "case_name.h"

namespace netzwach::win32 {
namespace {

constexpr int32_t kHour = 3600;
constexpr WORD kSunday = 0;
constexpr WORD kLast = 5;

// A change in the "day-in-month" form: the `nth` (5: the last) `weekday` of `month`.
SYSTEMTIME weekday_change(WORD month, WORD nth, WORD weekday, WORD hour) {
  SYSTEMTIME when{};
  when.wMonth = month;
  when.wDay = nth;
  when.wDayOfWeek = weekday;
  when.wHour = hour;
  return when;
}

// A change on a date of its own year.
SYSTEMTIME date_change(WORD year, WORD month, WORD day, WORD hour) {
  SYSTEMTIME when{};
  when.wYear = year;
  when.wMonth = month;
  when.wDay = day;
  when.wHour = hour;
  return when;
}

TIME_ZONE_INFORMATION zone(LONG bias, SYSTEMTIME daylight_begins, SYSTEMTIME daylight_ends) {
  TIME_ZONE_INFORMATION rules{};
  rules.Bias = bias;
  rules.DaylightBias = -60;
  rules.DaylightDate = daylight_begins;
  rules.StandardDate = daylight_ends;
  return rules;
}

// Germany's rules of three years as a year's entry states them: 1980 from the first Sunday of
// April to the last of September, 1995 from the last Sunday of March to the last of September,
// from 1996 on to the last Sunday of October.
const TIME_ZONE_INFORMATION kBerlin1980 =
    zone(-60, weekday_change(4, 1, kSunday, 2), weekday_change(9, kLast, kSunday, 3));
const TIME_ZONE_INFORMATION kBerlin1995 =
    zone(-60, weekday_change(3, kLast, kSunday, 2), weekday_change(9, kLast, kSunday, 3));
const TIME_ZONE_INFORMATION kBerlin1996 =
    zone(-60, weekday_change(3, kLast, kSunday, 2), weekday_change(10, kLast, kSunday, 3));
// Sydney: summer from the first Sunday of October to the first of April, over New Year.
const TIME_ZONE_INFORMATION kSydney =
    zone(-600, weekday_change(10, 1, kSunday, 2), weekday_change(4, 1, kSunday, 3));
// Tokyo: no daylight saving time.
const TIME_ZONE_INFORMATION kTokyo = zone(-540, SYSTEMTIME{}, SYSTEMTIME{});
// Changes on fixed dates of the year.
const TIME_ZONE_INFORMATION kFixedDates =
    zone(-60, date_change(2024, 4, 10, 2), date_change(2024, 9, 15, 3));

struct OffsetCase {
  const char* what;
  const TIME_ZONE_INFORMATION* rules;
  SYSTEMTIME utc;  // year, month, weekday (unused), day, hour, minute, second
  int32_t offset;
};

class UtcOffsetUnder : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(UtcOffsetUnder, IsTheOffsetOfThatMoment) {
  EXPECT_EQ(utc_offset_under(*GetParam().rules, GetParam().utc), GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, UtcOffsetUnder,
    ::testing::Values(
        // 1980-04-06 02:00 CET is 01:00 UTC; 1980-09-28 03:00 CEST is 01:00 UTC.
        OffsetCase{"Berlin1980LastSundayOfMarchIsWinter",
                   &kBerlin1980,
                   {1980, 3, 0, 30, 12, 0, 0, 0},
                   kHour},
        OffsetCase{"Berlin1980BeforeTheFirstSundayOfApril",
                   &kBerlin1980,
                   {1980, 4, 0, 6, 0, 59, 59, 0},
                   kHour},
        OffsetCase{"Berlin1980FromTheFirstSundayOfApril",
                   &kBerlin1980,
                   {1980, 4, 0, 6, 1, 0, 0, 0},
                   2 * kHour},
        OffsetCase{"Berlin1980BeforeTheLastSundayOfSeptember",
                   &kBerlin1980,
                   {1980, 9, 0, 28, 0, 59, 59, 0},
                   2 * kHour},
        OffsetCase{"Berlin1980FromTheLastSundayOfSeptember",
                   &kBerlin1980,
                   {1980, 9, 0, 28, 1, 0, 0, 0},
                   kHour},
        OffsetCase{"Berlin1995EndsOnTheFourthSundayOfSeptember",
                   &kBerlin1995,
                   {1995, 9, 0, 24, 1, 0, 0, 0},
                   kHour},
        OffsetCase{"Berlin1995OctoberIsWinter", &kBerlin1995, {1995, 10, 0, 1, 12, 0, 0, 0}, kHour},
        // March 1996 has five Sundays, October four: "the last" is the 31st and the 27th.
        OffsetCase{"Berlin1996BeforeTheFifthSundayOfMarch",
                   &kBerlin1996,
                   {1996, 3, 0, 31, 0, 59, 59, 0},
                   kHour},
        OffsetCase{"Berlin1996FromTheFifthSundayOfMarch",
                   &kBerlin1996,
                   {1996, 3, 0, 31, 1, 0, 0, 0},
                   2 * kHour},
        OffsetCase{"Berlin1996OnTheFourthSundayOfMarchIsWinter",
                   &kBerlin1996,
                   {1996, 3, 0, 24, 12, 0, 0, 0},
                   kHour},
        OffsetCase{"Berlin1996BeforeTheLastSundayOfOctober",
                   &kBerlin1996,
                   {1996, 10, 0, 27, 0, 59, 59, 0},
                   2 * kHour},
        OffsetCase{"Berlin1996FromTheLastSundayOfOctober",
                   &kBerlin1996,
                   {1996, 10, 0, 27, 1, 0, 0, 0},
                   kHour},
        // 2024-04-07 03:00 AEDT is 16:00 UTC the day before; 2024-10-06 02:00 AEST likewise.
        OffsetCase{"SydneyJanuaryIsSummer", &kSydney, {2024, 1, 0, 15, 0, 0, 0, 0}, 11 * kHour},
        OffsetCase{"SydneyBeforeTheFirstSundayOfApril",
                   &kSydney,
                   {2024, 4, 0, 6, 15, 59, 59, 0},
                   11 * kHour},
        OffsetCase{
            "SydneyFromTheFirstSundayOfApril", &kSydney, {2024, 4, 0, 6, 16, 0, 0, 0}, 10 * kHour},
        OffsetCase{"SydneyJulyIsWinter", &kSydney, {2024, 7, 0, 1, 0, 0, 0, 0}, 10 * kHour},
        OffsetCase{"SydneyBeforeTheFirstSundayOfOctober",
                   &kSydney,
                   {2024, 10, 0, 5, 15, 59, 59, 0},
                   10 * kHour},
        OffsetCase{"SydneyFromTheFirstSundayOfOctober",
                   &kSydney,
                   {2024, 10, 0, 5, 16, 0, 0, 0},
                   11 * kHour},
        OffsetCase{"TokyoKeepsItsOffsetInSummer", &kTokyo, {2024, 7, 0, 1, 0, 0, 0, 0}, 9 * kHour},
        OffsetCase{"FixedDateBeforeItsChange", &kFixedDates, {2024, 4, 0, 10, 0, 59, 59, 0}, kHour},
        OffsetCase{"FixedDateFromItsChange", &kFixedDates, {2024, 4, 0, 10, 1, 0, 0, 0}, 2 * kHour},
        OffsetCase{"FixedDateAfterItsEnd", &kFixedDates, {2024, 9, 0, 15, 1, 0, 0, 0}, kHour}),
    ::netzwach::testing::NameByWhat());

}  // namespace
}  // namespace netzwach::win32
