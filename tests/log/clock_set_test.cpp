// How the heartbeat loop takes a clock that is set while it waits: the wait ends early with
// Wake::ClockSet, and the loop stamps at once by the new time and sleeps to the next change
// of the new time, not of the old one. (The real wait's report of a set clock is the POSIX
// layer's; tests/e2e/log_test.cpp checks it against the machine's clock when asked to.)
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "log_fixture.h"

namespace netzwach::testing {
namespace {

using platform::Instant;

Instant at(const FakeClock& clock, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second,
           uint8_t hundredths = 0) {
  return clock.instant_of({2005, 1, day}, {hour, minute, second, hundredths});
}

struct ClockSetCase {
  const char* what;
  platform::TimeOfDay before;  ///< on 01-11-2005
  uint8_t set_day;
  platform::TimeOfDay set_to;
  std::vector<std::string> stamps;    ///< shown below the banner
  platform::TimeOfDay next_deadline;  ///< on set_day
};

class ClockSet : public LogFixture, public ::testing::WithParamInterface<ClockSetCase> {
 protected:
  ClockSet() {
    put("NETZWACH.DAT", "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n");
    put("NETZWACH.TMP", "01-10-2005 17:31\r\n");
  }

  Instant before() const {
    const auto& t = GetParam().before;
    return at(fake.clock, 11, t.hour, t.minute, t.second, t.hundredths);
  }
  Instant set_to() const {
    const auto& t = GetParam().set_to;
    return at(fake.clock, GetParam().set_day, t.hour, t.minute, t.second, t.hundredths);
  }
  std::vector<std::string> stamp_lines() const {
    std::vector<std::string> lines;
    for (uint8_t row = 4; row < 25 && !fake.video.row(row).empty(); ++row) {
      lines.push_back(fake.video.row(row));
    }
    return lines;
  }
};

TEST_P(ClockSet, EndsTheWaitAndTheLoopGoesByTheNewTime) {
  const ClockSetCase& c = GetParam();
  fake.clock.set_instant(before());
  // The one wait that the script answers: the clock is set and the wait reports it. The loop
  // must stamp by the new time before it waits again.
  then_wait([this] { fake.clock.set_instant(set_to()); }, platform::Wake::ClockSet);
  run_until_script_ends();

  EXPECT_EQ(stamp_lines(), c.stamps);
  ASSERT_EQ(fake.keyboard.deadlines.size(), 2U) << "one wait before the set, one after";
  const auto& d = c.next_deadline;
  EXPECT_EQ(fake.keyboard.deadlines[1],
            at(fake.clock, c.set_day, d.hour, d.minute, d.second, d.hundredths));
  EXPECT_EQ(file("NETZWACH.TMP"), c.stamps.back() + "\r\n");
  // The floppy copy, then the backup's copy of each change pass.
  EXPECT_EQ(fake.process.runs.size(), c.stamps.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ClockSet,
                         ::testing::Values(ClockSetCase{"set back an hour",
                                                        {8, 0, 10},
                                                        11,
                                                        {7, 0, 11},
                                                        {"01-11-2005 08:00", "01-11-2005 07:00"},
                                                        {7, 0, 59, 50}},
                                           ClockSetCase{"set forward a day",
                                                        {8, 0, 10},
                                                        12,
                                                        {9, 30, 0},
                                                        {"01-11-2005 08:00", "01-12-2005 09:30"},
                                                        {9, 30, 59, 50}},
                                           ClockSetCase{"set back over midnight",
                                                        {0, 0, 30},
                                                        10,
                                                        {23, 59, 50},
                                                        {"01-11-2005 00:00", "01-10-2005 23:59"},
                                                        {23, 59, 59, 50}},
                                           // Rounded to the minute, 08:00:59.70 is 08:01 already.
                                           ClockSetCase{"set forward past the rounding",
                                                        {8, 0, 10},
                                                        11,
                                                        {8, 0, 59, 70},
                                                        {"01-11-2005 08:00", "01-11-2005 08:01"},
                                                        {8, 1, 59, 50}},
                                           // The same stamp: nothing is written or shown again, and
                                           // the wait is the same.
                                           ClockSetCase{"set back within the minute",
                                                        {8, 0, 40},
                                                        11,
                                                        {8, 0, 10},
                                                        {"01-11-2005 08:00"},
                                                        {8, 0, 59, 50}}),
                         NameByWhat());

}  // namespace
}  // namespace netzwach::testing
