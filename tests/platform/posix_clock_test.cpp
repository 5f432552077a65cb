#include "platform/posix/posix_clock.h"

#include <stdlib.h>
#include <time.h>

#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "local_zone.h"

namespace netzwach::posix {
namespace {

using platform::Date;
using platform::Instant;
using platform::TimeOfDay;

constexpr Instant kSecond = platform::kInstantsPerSecond;

using testing::LocalZone;

// Whole seconds of the clock the program reads: time() follows the kernel's coarse clock, which
// lags it by a tick near the turn of a second.
time_t seconds_now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

TEST(PosixClock, NowIsTheRealTimeClock) {
  PosixClock clock;
  const time_t before = seconds_now();
  const Instant now = clock.now();
  const time_t after = seconds_now();
  EXPECT_GE(now, static_cast<Instant>(before) * kSecond);
  EXPECT_LT(now, (static_cast<Instant>(after) + 1) * kSecond);
}

TEST(PosixClock, DateAndTimeAreTheLocalTimeOfNow) {
  const LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  PosixClock clock;
  // A second may turn between the readings; then the next try falls within one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const time_t before = seconds_now();
    const Date date = clock.date();
    const TimeOfDay time_of_day = clock.time();
    if (seconds_now() != before) {
      continue;
    }
    tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(date,
              (Date{static_cast<uint16_t>(local.tm_year + 1900),
                    static_cast<uint8_t>(local.tm_mon + 1), static_cast<uint8_t>(local.tm_mday)}));
    EXPECT_EQ(time_of_day.hour, local.tm_hour);
    EXPECT_EQ(time_of_day.minute, local.tm_min);
    EXPECT_EQ(time_of_day.second, local.tm_sec);
    EXPECT_LT(time_of_day.hundredths, 100);
    return;
  }
  FAIL() << "the second turned at every try";
}

struct MomentCase {
  const char* zone;
  Instant at;
  Date date;
  TimeOfDay time;
  int32_t offset;
};

class PosixClockLocal : public ::testing::TestWithParam<MomentCase> {};

TEST_P(PosixClockLocal, GivesDateTimeTruncatedHundredthsAndOffset) {
  const MomentCase& c = GetParam();
  const LocalZone zone(c.zone);
  PosixClock clock;
  const auto moment = clock.local(c.at);
  EXPECT_EQ(moment.date, c.date);
  EXPECT_EQ(moment.time, c.time);
  EXPECT_EQ(moment.utc_offset_seconds, c.offset);
}

// 2005-01-10 07:58:00 UTC and 2005-07-10 07:58:00 UTC.
constexpr Instant kWinter = 1105343880 * kSecond;
constexpr Instant kSummer = 1120982280 * kSecond;
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

constexpr auto kPosixClockLocalNames = [](const auto& param_info) {
  const MomentCase& c = param_info.param;
  return std::string(c.zone == kBerlin ? "Berlin_" : "Utc_") +
         netzwach::testing::moment_name(c.date, c.time);
};

INSTANTIATE_TEST_SUITE_P(
    Table, PosixClockLocal,
    ::testing::Values(
        MomentCase{"UTC", 0, {1970, 1, 1}, {0, 0, 0, 0}, 0},
        MomentCase{"UTC", -1, {1969, 12, 31}, {23, 59, 59, 99}, 0},
        MomentCase{"UTC", kWinter + 599'999, {2005, 1, 10}, {7, 58, 0, 59}, 0},
        MomentCase{"UTC", kWinter + 9'999, {2005, 1, 10}, {7, 58, 0, 0}, 0},
        MomentCase{"UTC", kWinter + 999'999, {2005, 1, 10}, {7, 58, 0, 99}, 0},
        MomentCase{kBerlin, kWinter, {2005, 1, 10}, {8, 58, 0, 0}, 3600},
        MomentCase{kBerlin, kSummer, {2005, 7, 10}, {9, 58, 0, 0}, 7200},
        MomentCase{"UTC", 4102444800 * kSecond, {2100, 1, 1}, {0, 0, 0, 0}, 0},
        // The last moment the date text can show.
        MomentCase{"UTC", 253402300799 * kSecond + 999'999, {9999, 12, 31}, {23, 59, 59, 99}, 0}),
    kPosixClockLocalNames);

}  // namespace
}  // namespace netzwach::posix
