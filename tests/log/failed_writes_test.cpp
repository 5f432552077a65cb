// What a failing disk or a power cut in the middle of start-up leaves in the three files.
#include <gtest/gtest.h>

#include "log/sites.h"
#include "log_fixture.h"

namespace netzwach::testing {
namespace {

using platform::FileError;

const std::string kFirstStartRecord =
    "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n";
const std::string kPrevious = "01-10-2005 17:31\r\n";
const std::string kThisStart = "01-11-2005 07:55\r\n";

using StartUp = LogFixture;

// Until the first pass of the minute loop the temp file used to hold the previous run's last
// minute (or nothing), so a power cut during the floppy copy made that the switch-off time
// of this run, earlier than its own switch-on line. Now it holds this start's minute before
// the copy begins, whichever file the switch-off time came from.
TEST_F(StartUp, AtTheFloppyCopyTheTempFileHoldsThisStartsMinute) {
  for (const bool temp_missing : {false, true}) {
    SCOPED_TRACE(temp_missing ? "read from the backup" : "read from the temp file");
    put("NETZWACH.DAT", kFirstStartRecord);
    std::filesystem::remove(dir_ / "NETZWACH.TMP");
    if (!temp_missing) {
      put("NETZWACH.TMP", kPrevious);
    }
    put("NETZWACH.BCK", kPrevious);
    set_clock(2005, 1, 11, 7, 55, 3);
    std::string temp_at_floppy_copy;
    std::string backup_at_floppy_copy;
    fake.process.on_run = [&](const RecordingProcess::Run&) {
      if (temp_at_floppy_copy.empty()) {
        temp_at_floppy_copy = file("NETZWACH.TMP");
        backup_at_floppy_copy = file("NETZWACH.BCK");
      }
      // The power goes during the copy: nothing is copied.
    };
    EXPECT_THROW(run_main_sequence(log, state), ScriptEnded);

    EXPECT_EQ(temp_at_floppy_copy, kThisStart);
    EXPECT_EQ(backup_at_floppy_copy, kPrevious);
  }
}

// A record is in the protocol whole or not at all: a disk that fills up while it is written
// leaves the protocol exactly as it was before the record, and the report says 61.
struct RecordCase {
  std::string name;
  std::optional<std::string> protocol;  // nothing: missing
  std::optional<std::string> temp;
  std::size_t bytes_through;
  Site site;
  friend void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }
};

class FullDiskDuringARecord : public LogFixture,
                              public ::testing::WithParamInterface<RecordCase> {};

TEST_P(FullDiskDuringARecord, LeavesTheProtocolAsItWas) {
  const RecordCase& c = GetParam();
  if (c.protocol) {
    put("NETZWACH.DAT", *c.protocol);
  }
  if (c.temp) {
    put("NETZWACH.TMP", *c.temp);
  }
  set_clock(2005, 1, 11, 7, 55, 3);
  files.cut_write(1, c.bytes_through, FileError::NoSpace, "NETZWACH.DAT");

  EXPECT_EQ(run_until_error(), error::kDiskFull);
  EXPECT_EQ(console.step_check().location().offset, c.site);
  EXPECT_EQ(file("NETZWACH.DAT"), c.protocol.value_or(""));
  EXPECT_TRUE(fake.process.runs.empty());  // no floppy copy of a protocol without its record
  // Nor does the temp file keep the minute of a start whose record is not there: the next
  // start would make it the end of the run before.
  EXPECT_NE(file("NETZWACH.TMP"), kThisStart);
}

INSTANTIATE_TEST_SUITE_P(Table, FullDiskDuringARecord,
                         ::testing::Values(RecordCase{"FirstStart", std::nullopt, std::nullopt, 30,
                                                      site::kCloseProtocolAfterFirstStart},
                                           RecordCase{"RestartRecord", kFirstStartRecord, kPrevious,
                                                      7, site::kCloseProtocolAfterRestartRecord},
                                           RecordCase{"ErrorRecord", kFirstStartRecord,
                                                      std::nullopt, 50,
                                                      site::kCloseProtocolAfterErrorRecord}),
                         [](const auto& test_case) { return test_case.param.name; });

// A temp file write that fails part-way leaves the file empty, never with a part of a stamp
// that the next start would copy into the protocol as a switch-off line.
struct StampCase {
  std::string name;
  std::optional<std::string> protocol;
  int nth_temp_write;
  Site site;
  friend void PrintTo(const StampCase& c, std::ostream* out) { *out << c.name; }
};

class FailedStampWrite : public LogFixture, public ::testing::WithParamInterface<StampCase> {};

TEST_P(FailedStampWrite, LeavesNoPartOfAStamp) {
  const StampCase& c = GetParam();
  if (c.protocol) {
    put("NETZWACH.DAT", *c.protocol);
  }
  put("NETZWACH.TMP", kPrevious);
  set_clock(2005, 1, 11, 7, 55, 3);
  then_wait([this] { set_clock(2005, 1, 11, 7, 56, 1); });
  files.cut_write(c.nth_temp_write, 5, FileError::DeviceIo, "NETZWACH.TMP");

  EXPECT_EQ(run_until_error(), error::kDeviceIo);
  EXPECT_EQ(console.step_check().location().offset, c.site);
  EXPECT_EQ(file("NETZWACH.TMP"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedStampWrite,
    ::testing::Values(StampCase{"FirstStart", std::nullopt, 1, site::kCloseTempAfterFirstStamp},
                      StampCase{"RestartStamp", kFirstStartRecord, 1,
                                site::kCloseTempAfterSwitchOnStamp},
                      StampCase{"FirstPass", kFirstStartRecord, 2, site::kCloseTempAfterStamp},
                      StampCase{"LaterPass", kFirstStartRecord, 3, site::kCloseTempAfterStamp}),
    [](const auto& test_case) { return test_case.param.name; });

}  // namespace
}  // namespace netzwach::testing
