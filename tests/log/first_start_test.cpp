/*
 * Runs the whole main sequence with the protocol missing or empty and checks the files, the copies
 * and the screen it leaves. No test scripts a wait, so each run ends at the loop's first one,
 * after start-up and a single pass. By then the switch-on line, the temp file's stamp, the floppy
 * copy and the backup copy have been made in that order.
 */
#include <gtest/gtest.h>

#include "log/introduction.h"
#include "log_fixture.h"

namespace netzwach::testing {
namespace {

const std::string kFirstStartRecord =
    "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n";

using FirstStart = LogFixture;

TEST_F(FirstStart, LaysDownTheRecordAndTheStampAndCopiesThemOn) {
  set_clock(2005, 1, 10, 7, 58, 12);
  run_until_script_ends();

  EXPECT_EQ(file("NETZWACH.DAT"), kFirstStartRecord);
  // 27 characters of title, two line ends (4 bytes) and a 23-byte switch-on line.
  EXPECT_EQ(kFirstStartRecord.size(), 54U);
  EXPECT_EQ(file("NETZWACH.TMP"), "01-10-2005 07:58\r\n");
  // The first pass copied the temp file over the backup before rewriting it.
  EXPECT_EQ(file("NETZWACH.BCK"), "01-10-2005 07:58\r\n");
  EXPECT_EQ(read_file(drive_a_ / "NETZWACH.DAT"), kFirstStartRecord);
  EXPECT_EQ(command_lines(), (std::vector<std::string>{"copy NETZWACH.DAT a:\\NETZWACH.DAT >nul",
                                                       "copy NETZWACH.TMP NETZWACH.BCK >nul"}));
  // The script ends inside the wait, so a channel held open across it would show here.
  EXPECT_FALSE(channels.any_open());
}

TEST_F(FirstStart, ShowsTheIntroductionBetweenEmptyRowsBelowTheBanner) {
  set_clock(2005, 1, 10, 7, 58);
  run_until_script_ends();

  EXPECT_EQ(fake.video.row(1), "Netzwach - Ueberpruefung von Stromausfaellen und Zeiterfassung.");
  EXPECT_EQ(fake.video.row(4), "");
  for (std::size_t line = 0; line < kIntroduction.size(); ++line) {
    EXPECT_EQ(fake.video.row(static_cast<uint8_t>(5 + line)), kIntroduction[line]);
  }
  EXPECT_EQ(fake.video.row(18), "");
  EXPECT_EQ(fake.video.row(19), "01-10-2005 07:58");
  EXPECT_EQ(fake.video.row(20), "");
}

TEST_F(FirstStart, AnEmptyProtocolIsWrittenAnewAndAnOldTempFileReplaced) {
  put("NETZWACH.DAT", "");
  // Longer than the 18-byte stamp, so a rewrite that did not truncate would leave a visible tail.
  put("NETZWACH.TMP", "old content that is never read\r\nsecond line\r\n");
  set_clock(2005, 1, 10, 7, 58);
  run_until_script_ends();

  EXPECT_EQ(file("NETZWACH.DAT"), kFirstStartRecord);
  EXPECT_EQ(file("NETZWACH.TMP"), "01-10-2005 07:58\r\n");
  EXPECT_EQ(file("NETZWACH.BCK"), "01-10-2005 07:58\r\n");
}

TEST_F(FirstStart, TheTempFileTakesAReadingOfItsOwnAfterTheSwitchOnLine) {
  // Second 59.40 still rounds down to 07:58; from 59.50 on the stamp would read 07:59.
  const platform::Instant before = fake.clock.instant_of({2005, 1, 10}, {7, 58, 59, 40});
  const platform::Instant after = fake.clock.instant_of({2005, 1, 10}, {7, 59, 0, 0});
  fake.clock.set_instant(after);
  // The switch-on line's two requests fall before the change of the minute, the temp file's
  // after it.
  fake.clock.script({before, before});
  run_until_script_ends();

  EXPECT_EQ(file("NETZWACH.DAT"), "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n");
  EXPECT_EQ(file("NETZWACH.BCK"), "01-10-2005 07:59\r\n");
  EXPECT_EQ(file("NETZWACH.TMP"), "01-10-2005 07:59\r\n");
}

}  // namespace
}  // namespace netzwach::testing
