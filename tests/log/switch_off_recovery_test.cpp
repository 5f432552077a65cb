#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "log/sites.h"
#include "log/startup_decision.h"
#include "log_fixture.h"

namespace netzwach::testing {
namespace {

const std::string kProtocol = "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n";
const std::string kSwitchOn = "An:  01-11-2005 07:55\r\n";
const std::string kErrorRecord =
    "Fehler: Temp-Datei war nicht vorhanden.         Letzte Ausschaltzeit nicht "
    "feststellbar!\r\n";

struct RecoveryCase {
  std::string name;
  std::string protocol;
  std::optional<std::string> temp;  // nothing: the file is missing
  std::optional<std::string> backup;
  std::string expected_protocol;
  std::string expected_temp;
  std::optional<std::string> expected_backup;  // nothing: still missing
};

class SwitchOffRecovery : public LogFixture, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(SwitchOffRecovery, AppendsTheRecordOfItsSource) {
  const RecoveryCase& c = GetParam();
  put("NETZWACH.DAT", c.protocol);
  if (c.temp) {
    put("NETZWACH.TMP", *c.temp);
  }
  if (c.backup) {
    put("NETZWACH.BCK", *c.backup);
  }
  set_clock(2005, 1, 11, 7, 55, 3);

  run_startup_decision(log, state);

  EXPECT_EQ(file("NETZWACH.DAT"), c.expected_protocol);
  EXPECT_TRUE(exists("NETZWACH.TMP"));
  EXPECT_EQ(file("NETZWACH.TMP"), c.expected_temp);
  EXPECT_EQ(exists("NETZWACH.BCK"), c.expected_backup.has_value());
  if (c.expected_backup) {
    EXPECT_EQ(file("NETZWACH.BCK"), *c.expected_backup);
  }
  EXPECT_FALSE(channels.any_open());
  // Nothing on the screen, no command.
  EXPECT_EQ(fake.video.to_string(), std::string(25, '\n'));
  EXPECT_TRUE(fake.process.runs.empty());
}

const std::string kStamp = "01-10-2005 17:31\r\n";
// After a restart record the temp file holds this start's minute.
const std::string kNewStamp = "01-11-2005 07:55\r\n";
const std::string kRestart = "Aus: 01-10-2005 17:31\r\n\r\n" + kSwitchOn;

INSTANTIATE_TEST_SUITE_P(
    Table, SwitchOffRecovery,
    ::testing::Values(
        RecoveryCase{"TempStamp", kProtocol, kStamp, std::nullopt, kProtocol + kRestart, kNewStamp,
                     std::nullopt},
        RecoveryCase{"TempWinsOverBackup", kProtocol, kStamp, "01-10-2005 17:30\r\n",
                     kProtocol + kRestart, kNewStamp, "01-10-2005 17:30\r\n"},
        RecoveryCase{"EmptyTempFallsBackToBackup", kProtocol, "", kStamp, kProtocol + kRestart,
                     kNewStamp, kStamp},
        RecoveryCase{"MissingTempFallsBackToBackup", kProtocol, std::nullopt, kStamp,
                     kProtocol + kRestart, kNewStamp, kStamp},
        RecoveryCase{"NeitherFileExists", kProtocol, std::nullopt, std::nullopt,
                     kProtocol + kErrorRecord, "", ""},
        RecoveryCase{"BothEmpty", kProtocol, "", "", kProtocol + kErrorRecord, "", ""},
        RecoveryCase{"OnlyTheFirstLineCounts", kProtocol, kStamp + "01-10-2005 17:32\r\n",
                     std::nullopt, kProtocol + kRestart, kNewStamp, std::nullopt},
        RecoveryCase{"EmptyFirstLine", kProtocol, "\r\nlater\r\n", std::nullopt,
                     kProtocol + "Aus: \r\n\r\n" + kSwitchOn, kNewStamp, std::nullopt},
        RecoveryCase{"NoFinalLineEnd", kProtocol, "01-10-2005 17:31", std::nullopt,
                     kProtocol + kRestart, kNewStamp, std::nullopt},
        RecoveryCase{"NotAStampIsCopiedAsItStands", kProtocol, "  irgendwas \r\n", std::nullopt,
                     kProtocol + "Aus:   irgendwas \r\n\r\n" + kSwitchOn, kNewStamp, std::nullopt},
        RecoveryCase{"LastLineWithoutLineEndIsJoined", "von Hand", kStamp, std::nullopt,
                     "von Hand" + kRestart, kNewStamp, std::nullopt},
        RecoveryCase{"TrailingEndMarkIsReplaced", kProtocol + "\x1a", kStamp, std::nullopt,
                     kProtocol + kRestart, kNewStamp, std::nullopt},
        RecoveryCase{"ALoneLineEndIsAProtocol", "\r\n", kStamp, std::nullopt, "\r\n" + kRestart,
                     kNewStamp, std::nullopt}),
    [](const auto& test_case) { return test_case.param.name; });

using Restart = LogFixture;

TEST_F(Restart, AnUnreadableTempFileStopsBeforeTheProtocolIsTouched) {
  put("NETZWACH.DAT", kProtocol);
  put("NETZWACH.TMP",
      "\x1a"
      "01-10-2005 17:31\r\n");
  set_clock(2005, 1, 11, 7, 55);

  EXPECT_EQ(run_until_error(), error::kInputPastEnd);
  EXPECT_EQ(console.step_check().location().offset, site::kTempReadBlock + 8);
  EXPECT_EQ(file("NETZWACH.DAT"), kProtocol);
  EXPECT_FALSE(exists("NETZWACH.BCK"));
  // Neither the floppy copy nor the heartbeat ran.
  EXPECT_TRUE(fake.process.runs.empty());
  // The stop's closing step finds the stamp channel still open.
  EXPECT_TRUE(channels.any_open());
}

TEST_F(Restart, AProtocolOfExactlyFourGibibytesIsNotEmpty) {
  const auto protocol = dir_ / "NETZWACH.DAT";
  put("NETZWACH.DAT", "");
  std::error_code failed;
  std::filesystem::resize_file(protocol, uint64_t{1} << 32, failed);
  if (failed) {
    GTEST_SKIP() << "no sparse file of 4 GiB here: " << failed.message();
  }
  put("NETZWACH.TMP", kStamp);
  set_clock(2005, 1, 11, 7, 55);

  run_startup_decision(log, state);

  EXPECT_EQ(std::filesystem::file_size(protocol), (uint64_t{1} << 32) + kRestart.size());
  EXPECT_EQ(fake.video.row(2), "");
}

TEST_F(Restart, ShowsNothingBelowTheBannerButTheStamp) {
  put("NETZWACH.DAT", kProtocol);
  put("NETZWACH.TMP", kStamp);
  set_clock(2005, 1, 11, 7, 55);
  run_until_script_ends();

  EXPECT_EQ(fake.video.row(3).rfind("Siehe auch ", 0), 0U);
  EXPECT_EQ(fake.video.row(4), "01-11-2005 07:55");
  EXPECT_EQ(fake.video.row(5), "");
  // The temp file took this start's minute right behind the record, and the first pass
  // copied that to the backup: a power cut from here on finds a minute of this run.
  EXPECT_EQ(file("NETZWACH.BCK"), kNewStamp);
  EXPECT_EQ(file("NETZWACH.TMP"), "01-11-2005 07:55\r\n");
  EXPECT_EQ(read_file(drive_a_ / "NETZWACH.DAT"), kProtocol + kRestart);
}

}  // namespace
}  // namespace netzwach::testing
