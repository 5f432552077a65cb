// The system's own zone, run with TZ=Europe/Berlin handed to wine before it starts (the test's
// properties). Wine keeps only today's rules of a zone and gives them for every year, so the
// cases are years whose rules are today's; the rules of other years are tested as a year's
// entry states them, in the zone rules' own test.
#include <gtest/gtest.h>
#include <windows.h>

#include "case_name.h"
#include "platform/win32/system_time.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_zone_rules.h"

namespace netzwach::win32 {
namespace {

struct ChangeCase {
  const char* what;
  SYSTEMTIME utc;
  platform::TimeOfDay local;
  int32_t offset;
};

class BerlinTime : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(BerlinTime, IsTheLocalTimeOfGermany) {
  const platform::Instant at = instant_from_system_time(GetParam().utc);
  EXPECT_EQ(utc_offset_at(at), GetParam().offset);
  Win32Clock clock;
  const platform::LocalMoment moment = clock.local(at);
  EXPECT_EQ(moment.utc_offset_seconds, GetParam().offset);
  EXPECT_EQ(moment.time, GetParam().local);
  EXPECT_EQ(moment.date.day, GetParam().utc.wDay);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BerlinTime,
    ::testing::Values(
        ChangeCase{"Before2024Summer", {2024, 3, 0, 31, 0, 59, 59, 0}, {1, 59, 59, 0}, 3600},
        ChangeCase{"From2024Summer", {2024, 3, 0, 31, 1, 0, 0, 0}, {3, 0, 0, 0}, 7200},
        ChangeCase{"Before2024Winter", {2024, 10, 0, 27, 0, 59, 59, 0}, {2, 59, 59, 0}, 7200},
        ChangeCase{"From2024Winter", {2024, 10, 0, 27, 1, 0, 0, 0}, {2, 0, 0, 0}, 3600},
        ChangeCase{"Before1996Winter", {1996, 10, 0, 27, 0, 59, 59, 0}, {2, 59, 59, 0}, 7200},
        ChangeCase{"From1996Winter", {1996, 10, 0, 27, 1, 0, 0, 0}, {2, 0, 0, 0}, 3600},
        ChangeCase{"From2006Summer", {2006, 3, 0, 26, 1, 0, 0, 0}, {3, 0, 0, 0}, 7200}),
    ::netzwach::testing::NameByWhat());

}  // namespace
}  // namespace netzwach::win32
