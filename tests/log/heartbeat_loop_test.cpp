#include <gtest/gtest.h>

#include <filesystem>

#include "log/heartbeat_loop.h"
#include "log_fixture.h"

namespace netzwach::testing {
namespace {

const std::string kProtocol = "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n";

/// The loop after a restart, so that the screen shows the banner and then the stamps alone.
class Heartbeat : public LogFixture {
 protected:
  Heartbeat() {
    put("NETZWACH.DAT", kProtocol);
    put("NETZWACH.TMP", "01-10-2005 17:31\r\n");
  }

  /// The stamp lines shown below the banner, in order.
  std::vector<std::string> stamp_lines() const {
    std::vector<std::string> lines;
    for (uint8_t row = 4; row < 25 && !fake.video.row(row).empty(); ++row) {
      lines.push_back(fake.video.row(row));
    }
    return lines;
  }

  platform::Instant at(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths = 0,
                       uint8_t day = 11) const {
    return fake.clock.instant_of({2005, 1, day}, {hour, minute, second, hundredths});
  }
};

TEST_F(Heartbeat, PassesWithinAMinuteTouchNothing) {
  fake.clock.set_instant(at(7, 55, 0));
  for (const uint8_t second : {uint8_t{10}, uint8_t{30}, uint8_t{59}}) {
    then_wait([this, second] {
      // A pass that touched the files would bring the temp file back.
      std::filesystem::remove(dir_ / "NETZWACH.TMP");
      fake.clock.set_instant(at(7, 55, second, 49));
    });
  }
  run_until_script_ends();

  EXPECT_EQ(fake.process.runs.size(), 2U);  // the floppy copy and the first pass's copy
  EXPECT_FALSE(exists("NETZWACH.TMP"));
  EXPECT_EQ(stamp_lines(), std::vector<std::string>{"01-11-2005 07:55"});
}

// Both copies send the interpreter's output to the null device and say so, so that after a
// copy that succeeded the screen goes on where it stood without asking the display.
TEST_F(Heartbeat, TheCopiesSendTheirOutputAwayAndTheDisplayIsNotAsked) {
  fake.process.outcome = platform::RunOutcome::Succeeded;
  fake.video.reported_cursor = platform::CellPosition{20, 10};
  fake.clock.set_instant(at(7, 55, 0));
  run_until_script_ends();

  EXPECT_EQ(fake.process.runs.size(), 2U);
  EXPECT_EQ(stamp_lines(), std::vector<std::string>{"01-11-2005 07:55"});
}

TEST_F(Heartbeat, SleepsUntilTheStampCanChange) {
  fake.clock.set_instant(at(7, 55, 40));
  then_wait([this] { fake.clock.set_instant(at(7, 55, 59, 50)); });
  then_wait([this] { fake.clock.set_instant(at(7, 56, 20, 10)); });
  run_until_script_ends();

  // Each pass sleeps until second 59.50 of its minute, where the rounded time reaches the
  // next one; a pass in the middle of a minute sleeps to the same moment again.
  EXPECT_EQ(fake.keyboard.deadlines, (std::vector<std::optional<platform::Instant>>{
                                         at(7, 55, 59, 50), at(7, 56, 59, 50), at(7, 56, 59, 50)}));
  EXPECT_EQ(stamp_lines(), (std::vector<std::string>{"01-11-2005 07:55", "01-11-2005 07:56"}));
}

TEST_F(Heartbeat, EveryChangeIsAChangePassThroughMidnight) {
  fake.clock.set_instant(at(23, 59, 58, 0, 10));
  then_wait([this] { fake.clock.set_instant(at(23, 59, 59, 50, 10)); });
  // The date request just before midnight, the time request just after it.
  then_wait([this] {
    fake.clock.set_instant(at(0, 0, 0, 10, 11));
    fake.clock.script({at(23, 59, 59, 99, 10), at(23, 59, 59, 99, 10), at(0, 0, 0, 1, 11)});
  });
  then_wait([this] { fake.clock.set_instant(at(0, 0, 1, 0, 11)); });
  run_until_script_ends();

  EXPECT_EQ(stamp_lines(), (std::vector<std::string>{"01-10-2005 23:59", "01-10-2005 24:00",
                                                     "01-10-2005 00:00", "01-11-2005 00:00"}));
  EXPECT_EQ(file("NETZWACH.TMP"), "01-11-2005 00:00\r\n");
  EXPECT_EQ(file("NETZWACH.BCK"), "01-10-2005 00:00\r\n");
  EXPECT_EQ(fake.process.runs.size(), 5U);
}

TEST_F(Heartbeat, AClockSetBackIsAChangeAtOnce) {
  fake.clock.set_instant(at(8, 0, 10));
  then_wait([this] { fake.clock.set_instant(at(7, 0, 11)); }, platform::Wake::ClockSet);
  run_until_script_ends();

  EXPECT_EQ(stamp_lines(), (std::vector<std::string>{"01-11-2005 08:00", "01-11-2005 07:00"}));
  EXPECT_EQ(file("NETZWACH.TMP"), "01-11-2005 07:00\r\n");
  EXPECT_EQ(file("NETZWACH.BCK"), "01-11-2005 08:00\r\n");
}

TEST_F(Heartbeat, TheBackupAlwaysHoldsTheTempFileFromBeforeItsRewrite) {
  fake.clock.set_instant(at(7, 55, 0));
  std::vector<std::string> temp_before_each_copy;
  fake.process.on_run = [this, &temp_before_each_copy](const RecordingProcess::Run& run) {
    temp_before_each_copy.push_back(file("NETZWACH.TMP"));
    if (run.arguments[1] == "copy NETZWACH.TMP NETZWACH.BCK >nul") {
      copy_over(dir_ / "NETZWACH.TMP", dir_ / "NETZWACH.BCK");
    }
  };
  then_wait([this] { fake.clock.set_instant(at(7, 56, 0)); });
  then_wait([this] { fake.clock.set_instant(at(7, 57, 0)); });
  run_until_script_ends();

  // The restart put its own minute into the temp file before the floppy copy.
  EXPECT_EQ(temp_before_each_copy,
            (std::vector<std::string>{"01-11-2005 07:55\r\n", "01-11-2005 07:55\r\n",
                                      "01-11-2005 07:55\r\n", "01-11-2005 07:56\r\n"}));
  EXPECT_EQ(file("NETZWACH.BCK"), "01-11-2005 07:56\r\n");
  EXPECT_EQ(file("NETZWACH.TMP"), "01-11-2005 07:57\r\n");
}

}  // namespace
}  // namespace netzwach::testing
