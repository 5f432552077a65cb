#include "platform/win32/win32_clock.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/system_time.h"

namespace netzwach::win32 {
namespace {

// The test runs with TZ=UTC (set by the test's properties), which wine takes as the zone.
constexpr platform::Instant kSecond = platform::kInstantsPerSecond;

TEST(Win32Clock, TurnsAnInstantIntoItsLocalMoment) {
  Win32Clock clock;
  // 2005-01-10 07:58:59.999 UTC: hundredths truncated.
  const platform::Instant at = 1'105'343'939 * kSecond + 999'000;
  const platform::LocalMoment moment = clock.local(at);
  EXPECT_EQ(moment.date, (platform::Date{2005, 1, 10}));
  EXPECT_EQ(moment.time, (platform::TimeOfDay{7, 58, 59, 99}));
  EXPECT_EQ(moment.utc_offset_seconds, 0);
}

TEST(Win32Clock, CountsFromTheSameEpochAsFileTimes) {
  EXPECT_EQ(instant_from_file_time(116'444'736'000'000'000ULL), 0);
  EXPECT_EQ(file_time_from_instant(kSecond), 116'444'736'010'000'000ULL);
  const platform::Instant before_1970 = -86'400 * kSecond;
  EXPECT_EQ(instant_from_file_time(file_time_from_instant(before_1970)), before_1970);
}

TEST(Win32Clock, TheDateAndTimeRequestsAgreeWithTheInstant) {
  Win32Clock clock;
  const platform::Date date = clock.date();
  const platform::LocalMoment now = clock.local(clock.now());
  const platform::Date again = clock.date();
  // Around midnight the date may change between the two requests: it is one of the two.
  EXPECT_TRUE(now.date == date || now.date == again);
  SYSTEMTIME system{};
  GetLocalTime(&system);
  EXPECT_EQ(date.year, system.wYear);
}

}  // namespace
}  // namespace netzwach::win32
