#include "services/clock_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "fake_clock.h"

namespace netzwach {
namespace {

using platform::Date;
using platform::TimeOfDay;
using testing::FakeClock;

struct ClockCase {
  Date date;
  TimeOfDay time;
  const char* date_text;
  const char* time_text;
  const char* stamp;
};

class ClockTexts : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTexts, DateTimeAndStampFromOneSetting) {
  const ClockCase& c = GetParam();
  FakeClock clock;
  clock.set(c.date, c.time);
  EXPECT_EQ(date_text(clock).bytes(), c.date_text);
  EXPECT_EQ(time_text(clock).bytes(), c.time_text);
  EXPECT_EQ(minute_stamp(clock).bytes(), c.stamp);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClockTexts,
    ::testing::Values(
        ClockCase{{2005, 1, 9}, {7, 5, 3, 20}, "01-09-2005", "07:05:03", "01-09-2005 07:05"},
        ClockCase{{1999, 12, 31}, {12, 0, 0, 0}, "12-31-1999", "12:00:00", "12-31-1999 12:00"},
        ClockCase{{2000, 1, 1}, {0, 0, 0, 0}, "01-01-2000", "00:00:00", "01-01-2000 00:00"},
        ClockCase{{2005, 1, 9}, {10, 14, 59, 49}, "01-09-2005", "10:14:59", "01-09-2005 10:14"},
        // From the half second on, the rounding carries into the minute and the hour.
        ClockCase{{2005, 1, 9}, {10, 14, 59, 50}, "01-09-2005", "10:15:00", "01-09-2005 10:15"},
        ClockCase{{2005, 1, 9}, {10, 59, 59, 99}, "01-09-2005", "11:00:00", "01-09-2005 11:00"},
        // The hour is not wrapped and the date is not touched: the day ends at 24:00.
        ClockCase{{2004, 12, 31}, {23, 59, 59, 50}, "12-31-2004", "24:00:00", "12-31-2004 24:00"},
        // Years outside the usual range still give four digits.
        ClockCase{{2100, 3, 1}, {8, 0, 0, 0}, "03-01-2100", "08:00:00", "03-01-2100 08:00"},
        ClockCase{{1979, 6, 15}, {8, 0, 0, 0}, "06-15-1979", "08:00:00", "06-15-1979 08:00"},
        // Far beyond the 1980..2099 of the original clock, up to the last day four digits hold.
        ClockCase{{2263, 1, 1}, {0, 0, 0, 0}, "01-01-2263", "00:00:00", "01-01-2263 00:00"},
        ClockCase{{9999, 12, 31}, {23, 59, 59, 50}, "12-31-9999", "24:00:00", "12-31-9999 24:00"}),
    [](const ::testing::TestParamInfo<ClockCase>& param) {
      std::string name = std::string(param.param.date_text) + "_" + param.param.time_text;
      std::replace_if(
          name.begin(), name.end(), [](char c) { return c == '-' || c == ':'; }, '_');
      return name;
    });

TEST(MinuteStamp, DateRequestBeforeMidnightAndTimeRequestAfterGiveOldDateWithNewTime) {
  FakeClock clock;
  const auto before = clock.instant_of({2004, 12, 31}, {23, 59, 59, 99});
  const auto after = clock.instant_of({2005, 1, 1}, {0, 0, 0, 10});
  clock.script({before, after});
  EXPECT_EQ(minute_stamp(clock).bytes(), "12-31-2004 00:00");
  EXPECT_EQ(clock.requests(), 2);
  // The next stamp asks the clock anew.
  clock.set_instant(after);
  EXPECT_EQ(minute_stamp(clock).bytes(), "01-01-2005 00:00");
}

struct ChangeCase {
  const char* what;
  TimeOfDay now;
  TimeOfDay expected;
  Date expected_date;
};

class NextStampChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(NextStampChange, IsTheNextMomentTheStampCanTurn) {
  const ChangeCase& c = GetParam();
  FakeClock clock;
  const auto now = clock.instant_of({2005, 1, 10}, c.now);
  EXPECT_EQ(next_stamp_change(clock, now), clock.instant_of(c.expected_date, c.expected)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextStampChange,
    ::testing::Values(
        ChangeCase{"mid-minute", {7, 58, 20, 0}, {7, 58, 59, 50}, {2005, 1, 10}},
        ChangeCase{"at the turn itself", {7, 58, 59, 50}, {7, 59, 59, 50}, {2005, 1, 10}},
        ChangeCase{"after the turn", {7, 58, 59, 70}, {7, 59, 59, 50}, {2005, 1, 10}},
        // The date request turns at midnight, half a second after the time text did.
        ChangeCase{"last half second of the day", {23, 59, 59, 60}, {0, 0, 0, 0}, {2005, 1, 11}},
        ChangeCase{
            "before the last minute turns", {23, 59, 10, 0}, {23, 59, 59, 50}, {2005, 1, 10}}),
    [](const ::testing::TestParamInfo<ChangeCase>& param) {
      std::string name = param.param.what;
      std::replace_if(
          name.begin(), name.end(),
          [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
      return name;
    });

// Local mean time in Berlin until 1893 was UTC+0:53:28: the local minute turns at second 32
// of the UTC minute.
TEST(NextStampChange, FollowsTheLocalMinuteWhenTheOffsetHasSeconds) {
  FakeClock clock;
  clock.set_offset(53 * 60 + 28);
  for (const Date day : {Date{1890, 6, 1}, Date{2005, 1, 10}, Date{9999, 12, 30}}) {
    const auto now = clock.instant_of(day, {7, 58, 20, 0});
    EXPECT_EQ(next_stamp_change(clock, now), clock.instant_of(day, {7, 58, 59, 50})) << day.year;
    const auto late = clock.instant_of(day, {7, 58, 59, 80});
    EXPECT_EQ(next_stamp_change(clock, late), clock.instant_of(day, {7, 59, 59, 50})) << day.year;
  }
}

TEST(NextStampChange, WakesAtMidnightOfTheLastDay) {
  FakeClock clock;
  const auto now = clock.instant_of({9999, 12, 31}, {23, 59, 59, 60});
  EXPECT_EQ(next_stamp_change(clock, now), clock.instant_of({10000, 1, 1}, {0, 0, 0, 0}));
}

TEST(NextStampChange, WakesAtTheFullMinuteWhereTheLocalOffsetChanges) {
  FakeClock clock;
  const auto switch_at = clock.instant_of({2005, 3, 27}, {1, 0, 0, 0});
  clock.switch_offset_at(switch_at, 3600);
  const auto now = clock.instant_of({2005, 3, 27}, {0, 59, 59, 70});
  EXPECT_EQ(next_stamp_change(clock, now), switch_at);
}

}  // namespace
}  // namespace netzwach
