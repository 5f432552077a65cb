#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "channel_fixture.h"
#include "services/message_table.h"

namespace netzwach {
namespace {

using platform::FileError;
using testing::FileOp;
using testing::raised_by;
using testing::Times;

/// The fixture, open to the scenarios of the tables. Each test starts with "F.TXT" holding
/// two lines and a directory "sub".
class Scene : public testing::ChannelTest {
 public:
  using ChannelTest::channels_;
  using ChannelTest::faulty_;
  using ChannelTest::open;
  using ChannelTest::read_line;
  using ChannelTest::write_line;

  void prepare() {
    put("F.TXT", "one\r\ntwo\r\n");
    std::filesystem::create_directory(dir_ / "sub");
  }
};

struct NumberCase {
  const char* what;
  MessageNumber number;
  std::string message;  ///< the German text of the report, code page 437
  std::function<void(Scene&)> scenario;
};

class EveryError : public Scene, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(EveryError, IsRaisedAndReportedInGerman) {
  const NumberCase& c = GetParam();
  prepare();
  const MessageNumber raised = raised_by([&] { c.scenario(*this); });
  EXPECT_EQ(raised, c.number);
  EXPECT_EQ(message_text(raised), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EveryError,
    ::testing::Values(
        NumberCase{"record length zero", 5, "Unzul\204ssiger Funktionsaufruf",
                   [](Scene& s) { s.channels_.open(Text("I"), 1, Text("F.TXT"), 0); }},
        NumberCase{"select a channel not open", 52, "Falscher Dateiname oder Dateinummer",
                   [](Scene& s) { s.channels_.select_output(7); }},
        NumberCase{"input of a missing file", 53, "Datei nicht gefunden",
                   [](Scene& s) { s.open("I", 1, "NONE.TXT"); }},
        NumberCase{"no such mode", 54, "Falscher Dateimodus",
                   [](Scene& s) { s.open("Q", 1, "F.TXT"); }},
        NumberCase{"output of a file open for input", 55, "Datei bereits ge\224ffnet",
                   [](Scene& s) {
                     s.open("I", 1, "F.TXT");
                     s.open("O", 2, "F.TXT");
                   }},
        NumberCase{"a read fails on the device", 57, "Ger\204te-E/A-Fehler",
                   [](Scene& s) {
                     s.open("I", 1, "F.TXT");
                     s.faulty_.fail(FileOp::Read, 1, FileError::DeviceIo);
                     s.read_line(1);
                   }},
        NumberCase{"a full disk at the close", 61, "Diskette/Festplatte voll",
                   [](Scene& s) {
                     s.open("A", 1, "F.TXT");
                     s.write_line(1, "three");
                     s.faulty_.cut_write(1, 2);
                     s.channels_.close({1});
                   }},
        NumberCase{"read past the end", 62, "Eingabe nach Dateiende",
                   [](Scene& s) {
                     s.open("I", 1, "F.TXT");
                     s.read_line(1);
                     s.read_line(1);
                     s.read_line(1);
                   }},
        NumberCase{"the position cannot be moved", 63, "Falsche Datensatznummer",
                   [](Scene& s) {
                     s.open("R", 1, "F.TXT");
                     s.faulty_.fail(FileOp::Seek, 1, FileError::BadPosition);
                     s.channels_.length(1);
                   }},
        NumberCase{"a wildcard in the name", 64, "Unzul\204ssiger Dateiname",
                   [](Scene& s) { s.open("O", 1, "*.DAT"); }},
        NumberCase{"no handle left", 67, "Zu viele Dateien",
                   [](Scene& s) {
                     s.faulty_.fail(FileOp::Open, 1, FileError::TooManyOpen);
                     s.open("I", 1, "F.TXT");
                   }},
        NumberCase{"drive A not mapped", 68, "Ger\204t nicht verf\201gbar",
                   [](Scene& s) { s.open("O", 1, "A:F.TXT"); }},
        NumberCase{"a lock", 70, "Zugriff nicht gestattet",
                   [](Scene& s) {
                     s.faulty_.fail(FileOp::Open, 1, FileError::Locked);
                     s.open("I", 1, "F.TXT");
                   }},
        NumberCase{"a directory", 75, "Pfad-/Datei-Zugriffsfehler",
                   [](Scene& s) { s.open("R", 1, "sub"); }},
        NumberCase{"a missing directory", 76, "Pfad nicht gefunden",
                   [](Scene& s) { s.open("A", 1, "nowhere\\F.TXT"); }}),
    testing::CaseName());

struct FailureCase {
  const char* what;
  FileOp op;
  int nth;  ///< counted from the scenario's start
  FileError error;
  std::function<void(Scene&)> scenario;
  MessageNumber raised;
  bool channel_stays_open;  ///< channel 1, after the failure
};

class PlatformFailure : public Scene, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PlatformFailure, BecomesTheRunTimeErrorOfItsOperation) {
  const FailureCase& c = GetParam();
  prepare();
  faulty_.fail(c.op, c.nth, c.error);
  EXPECT_EQ(raised_by([&] { c.scenario(*this); }), c.raised) << c.what;
  EXPECT_EQ(channels_.any_open(), c.channel_stays_open) << c.what;
  channels_.close_all();
  std::size_t handles = 0;
  for (const auto& call : faulty_.calls_of(FileOp::Open)) {
    handles += call.result == FileError::None ? 1 : 0;
  }
  EXPECT_EQ(handles, faulty_.calls_of(FileOp::Close).size()) << c.what << ": a handle leaked";
}

void open_input(Scene& s) {
  s.open("I", 1, "F.TXT");
}
void open_output(Scene& s) {
  s.open("O", 1, "F.TXT");
}
void open_random(Scene& s) {
  s.open("R", 1, "F.TXT");
}
void open_append(Scene& s) {
  s.open("A", 1, "F.TXT");
}
void create_output(Scene& s) {
  s.open("O", 1, "NEW.TXT");
}
void read_input(Scene& s) {
  s.open("I", 1, "F.TXT");
  s.read_line(1);
}
void write_and_close(Scene& s) {
  s.open("O", 1, "F.TXT");
  s.write_line(1, "x");
  s.channels_.close({1});
}
void write_and_measure(Scene& s) {
  s.open("O", 1, "F.TXT");
  s.write_line(1, "x");
  s.channels_.length(1);
}
void write_a_full_buffer(Scene& s) {
  s.open("A", 1, "F.TXT");
  s.write_line(1, std::string(600, 'x'));
}
void measure(Scene& s) {
  s.open("R", 1, "F.TXT");
  s.channels_.length(1);
}
void close_input(Scene& s) {
  s.open("I", 1, "F.TXT");
  s.channels_.close({1});
}

INSTANTIATE_TEST_SUITE_P(
    Open, PlatformFailure,
    ::testing::Values(FailureCase{"refused input", FileOp::Open, 1, FileError::AccessDenied,
                                  open_input, error::kPathFileAccess, false},
                      FailureCase{"refused output", FileOp::Open, 1, FileError::AccessDenied,
                                  open_output, error::kPathFileAccess, false},
                      FailureCase{"a lock", FileOp::Open, 1, FileError::Locked, open_output,
                                  error::kPermissionDenied, false},
                      FailureCase{"a read-only file system", FileOp::Open, 1, FileError::ReadOnly,
                                  open_output, error::kPermissionDenied, false},
                      FailureCase{"a name too long for the platform", FileOp::Open, 1,
                                  FileError::NameTooLong, open_input, error::kBadFileName, false},
                      FailureCase{"a device failure", FileOp::Open, 1, FileError::DeviceIo,
                                  open_random, error::kDeviceIo, false},
                      FailureCase{"no such device", FileOp::Open, 1, FileError::NoDevice,
                                  open_input, error::kDeviceUnavailable, false},
                      FailureCase{"no medium", FileOp::Open, 1, FileError::NoMedium, open_input,
                                  error::kDiskNotReady, false},
                      FailureCase{"an unknown medium", FileOp::Open, 1, FileError::WrongMedium,
                                  open_input, error::kMediaError, false},
                      FailureCase{"no handle left", FileOp::Open, 1, FileError::TooManyOpen,
                                  open_append, error::kTooManyFiles, false},
                      FailureCase{"a path part is no directory", FileOp::Open, 1,
                                  FileError::NotDirectory, open_output, error::kPathNotFound,
                                  false},
                      FailureCase{"any other failure of input", FileOp::Open, 1, FileError::Other,
                                  open_input, error::kFileNotFound, false},
                      FailureCase{"any other failure of output", FileOp::Open, 1, FileError::Other,
                                  open_output, error::kTooManyFiles, false},
                      FailureCase{"any other failure of random access", FileOp::Open, 1,
                                  FileError::Other, open_random, error::kPathFileAccess, false},
                      FailureCase{"any other failure of append", FileOp::Open, 1, FileError::Other,
                                  open_append, error::kPathFileAccess, false},
                      FailureCase{"random access refused read and write takes write only",
                                  FileOp::Open, 1, FileError::AccessDenied, open_random, 0, true},
                      FailureCase{"append that could only write", FileOp::Open, 1,
                                  FileError::AccessDenied, open_append, error::kPathFileAccess,
                                  false},
                      FailureCase{"the look at the opened file", FileOp::Info, 1,
                                  FileError::DeviceIo, open_input, error::kDeviceIo, false}),
    testing::CaseName());

INSTANTIATE_TEST_SUITE_P(
    Create, PlatformFailure,
    ::testing::Values(FailureCase{"a full directory", FileOp::Open, 2, FileError::NoSpace,
                                  create_output, error::kTooManyFiles, false},
                      FailureCase{"a refused creation", FileOp::Open, 2, FileError::AccessDenied,
                                  create_output, error::kPathFileAccess, false},
                      FailureCase{"a creation on a read-only file system", FileOp::Open, 2,
                                  FileError::ReadOnly, create_output, error::kPermissionDenied,
                                  false},
                      FailureCase{"any other failure of a creation", FileOp::Open, 2,
                                  FileError::Other, create_output, error::kPathFileAccess, false},
                      FailureCase{"the directory cannot be made durable", FileOp::SyncDirectory, 1,
                                  FileError::DeviceIo, create_output, error::kDeviceIo, false},
                      FailureCase{"the open after the creation", FileOp::Open, 3,
                                  FileError::TooManyOpen, create_output, error::kTooManyFiles,
                                  false}),
    testing::CaseName());

INSTANTIATE_TEST_SUITE_P(
    Transfer, PlatformFailure,
    ::testing::Values(
        FailureCase{"a read", FileOp::Read, 1, FileError::DeviceIo, read_input, error::kDeviceIo,
                    true},
        FailureCase{"a refused read", FileOp::Read, 1, FileError::AccessDenied, read_input,
                    error::kPathFileAccess, true},
        FailureCase{"a full disk at a full buffer releases", FileOp::Write, 1, FileError::NoSpace,
                    write_a_full_buffer, error::kDiskFull, false},
        FailureCase{"a file too large releases", FileOp::Write, 1, FileError::TooLarge,
                    write_a_full_buffer, error::kDiskFull, false},
        FailureCase{"a full disk at a length query releases", FileOp::Write, 1, FileError::NoSpace,
                    write_and_measure, error::kDiskFull, false},
        FailureCase{"a write-protected disk keeps the channel", FileOp::Write, 1,
                    FileError::ReadOnly, write_and_measure, error::kPermissionDenied, true},
        FailureCase{"a device failure at a write-out keeps the channel", FileOp::Write, 1,
                    FileError::DeviceIo, write_a_full_buffer, error::kDeviceIo, true},
        FailureCase{"the cut", FileOp::Truncate, 1, FileError::DeviceIo, write_and_measure,
                    error::kDeviceIo, true},
        FailureCase{"a full disk at a close", FileOp::Write, 1, FileError::NoSpace, write_and_close,
                    error::kDiskFull, false},
        FailureCase{"the sync of a close", FileOp::Sync, 1, FileError::DeviceIo, write_and_close,
                    error::kDeviceIo, false},
        FailureCase{"a full disk found by the sync", FileOp::Sync, 1, FileError::NoSpace,
                    write_and_close, error::kDiskFull, false},
        FailureCase{"the close itself", FileOp::Close, 1, FileError::DeviceIo, close_input,
                    error::kDeviceIo, false},
        FailureCase{"the position cannot be moved", FileOp::Seek, 1, FileError::BadPosition,
                    measure, error::kBadRecordNumber, true},
        FailureCase{"the end cannot be found", FileOp::Seek, 2, FileError::BadPosition, measure,
                    error::kBadRecordNumber, true},
        FailureCase{"a device failure at a length query", FileOp::Seek, 1, FileError::DeviceIo,
                    measure, error::kDeviceIo, true},
        FailureCase{"the scan of an append open releases", FileOp::Read, 1, FileError::DeviceIo,
                    open_append, error::kDeviceIo, false},
        FailureCase{"the seek of an append open releases", FileOp::Seek, 1, FileError::DeviceIo,
                    open_append, error::kDeviceIo, false}),
    testing::CaseName());

TEST_F(Scene, RandomAccessTakesReadOnlyWhenWritingIsRefused) {
  prepare();
  faulty_.fail(FileOp::Open, 1, FileError::ReadOnly, Times::Once);
  faulty_.fail(FileOp::Open, 2, FileError::ReadOnly, Times::Once);
  open("R", 1, "F.TXT");
  EXPECT_EQ(channels_.length(1), 10u);
  const auto opens = faulty_.calls_of(FileOp::Open);
  ASSERT_EQ(opens.size(), 3u);
  EXPECT_EQ(opens[2].result, FileError::None);
}

TEST_F(Scene, RandomAccessRefusedEveryAccess) {
  prepare();
  faulty_.fail(FileOp::Open, 1, FileError::AccessDenied, Times::FromThenOn);
  EXPECT_EQ(raised_by([&] { open("R", 1, "F.TXT"); }), error::kPathFileAccess);
  EXPECT_EQ(faulty_.calls_of(FileOp::Open).size(), 3u);
}

TEST_F(Scene, AFailedCloseFreesTheNumberForANewOpen) {
  prepare();
  open("O", 1, "F.TXT");
  faulty_.fail(FileOp::Sync, 1, FileError::DeviceIo);
  EXPECT_EQ(raised_by([&] { channels_.close({1}); }), error::kDeviceIo);
  open("I", 1, "F.TXT");
  EXPECT_EQ(channels_.length(1), 0u);  // the cut did reach the file before the sync failed
}

TEST_F(Scene, AWriteOutThatFailedPartlyDoesNotWriteItsBytesTwice) {
  prepare();
  open("O", 1, "F.TXT");
  write_line(1, "abcdef");
  faulty_.cut_write(1, 3, FileError::DeviceIo);
  EXPECT_EQ(raised_by([&] { channels_.length(1); }), error::kDeviceIo);
  EXPECT_EQ(content("F.TXT"), "abc");
  channels_.close({1});
  EXPECT_EQ(content("F.TXT"), "abcdef\r\n");
}

}  // namespace
}  // namespace netzwach
