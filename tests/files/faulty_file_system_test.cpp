#include "faulty_file_system.h"

#include "bytes_of.h"
#include "channel_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native_platform.h"
#include "temp_dir.h"

namespace netzwach::testing {
namespace {

using platform::Access;
using platform::Disposition;
using platform::FileError;
using platform::FileHandle;

class FaultyFiles : public ::testing::Test {
 protected:
  FaultyFiles() : current_(dir_.path()), files_(real_) {}

  FileHandle open(const std::string& name, Disposition disposition = Disposition::OpenExisting) {
    const auto opened = files_.open(name, Access::ReadWrite, disposition);
    EXPECT_TRUE(opened.ok()) << name;
    return opened.value;
  }
  FileError write(FileHandle file, std::string_view bytes) {
    return files_.write(file, bytes_of(bytes)).error;
  }
  std::string content(const std::string& name) const { return read_file(dir_ / name); }

  TempDir dir_;
  CurrentDirectory current_;
  NativeFileSystem real_;
  FaultyFileSystem files_;
};

struct FaultCase {
  const char* what;
  int nth;
  Times times;
  std::vector<FileError> results;  ///< of five syncs in a row
};

class Faults : public FaultyFiles, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(Faults, FailTheNthCallOnceOrFromThenOn) {
  const FaultCase& c = GetParam();
  write_file(dir_ / "F", "x");
  const FileHandle file = open("F");
  files_.fail(FileOp::Sync, c.nth, FileError::DeviceIo, c.times);
  std::vector<FileError> results;
  results.reserve(5);
  for (int i = 0; i < 5; ++i) {
    results.push_back(files_.sync(file));
  }
  EXPECT_EQ(results, c.results) << c.what;
  files_.close(file);
}

constexpr FileError kOk = FileError::None;
constexpr FileError kIo = FileError::DeviceIo;

INSTANTIATE_TEST_SUITE_P(
    Table, Faults,
    ::testing::Values(FaultCase{"once", 2, Times::Once, {kOk, kIo, kOk, kOk, kOk}},
                      FaultCase{"from then on", 3, Times::FromThenOn, {kOk, kOk, kIo, kIo, kIo}}),
    CaseName());

TEST_F(FaultyFiles, AFaultForOneFileCountsOnlyItsCalls) {
  const FileHandle a = open("A", Disposition::CreateNew);
  const FileHandle b = open("B", Disposition::CreateNew);
  files_.fail(FileOp::Write, 2, FileError::NoSpace, Times::Once, "B");
  EXPECT_EQ(write(a, "1"), kOk);
  EXPECT_EQ(write(b, "1"), kOk);
  EXPECT_EQ(write(a, "2"), kOk);
  EXPECT_EQ(write(b, "2"), FileError::NoSpace);
  files_.close(a);
  files_.close(b);
  EXPECT_EQ(content("A"), "12");
  EXPECT_EQ(content("B"), "1");
}

TEST_F(FaultyFiles, ACutWriteWritesItsFirstBytes) {
  const FileHandle file = open("F", Disposition::CreateNew);
  files_.cut_write(1, 3);
  const auto written = files_.write(file, std::as_bytes(std::span("abcdef", 6)));
  EXPECT_EQ(written.error, FileError::NoSpace);
  EXPECT_EQ(written.value, 3u);
  files_.close(file);
  EXPECT_EQ(content("F"), "abc");
}

TEST_F(FaultyFiles, AFailedCloseStillReleasesTheHandle) {
  const FileHandle file = open("F", Disposition::CreateNew);
  files_.fail(FileOp::Close, 1, FileError::DeviceIo);
  EXPECT_EQ(files_.close(file), FileError::DeviceIo);
  EXPECT_EQ(real_.close(file), FileError::Other);  // EBADF: it is gone
}

TEST_F(FaultyFiles, RecordsCallsWithAbsoluteNames) {
  const FileHandle file = open("F", Disposition::CreateNew);
  files_.sync(file);
  files_.close(file);
  files_.sync_directory(".");
  const auto& calls = files_.calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].op, FileOp::Open);
  EXPECT_EQ(calls[1].path, (dir_ / "F").string());
  EXPECT_EQ(calls[2].op, FileOp::Close);
  EXPECT_EQ(calls[3].path, (dir_.path() / "").string());  // the directory, with its separator
}

struct CutCase {
  const char* what;
  bool sync_file;  ///< "T.NEW" is made and written, then maybe synced, renamed over "T" and
  bool rename;     ///< its directory synced
  bool sync_directory;
  std::string target;   ///< "T" after the power cut
  bool new_name_stays;  ///< "T.NEW" after the power cut
};

class PowerCuts : public FaultyFiles, public ::testing::WithParamInterface<CutCase> {};

TEST_P(PowerCuts, LeaveWhatWasDurable) {
  const CutCase& c = GetParam();
  write_file(dir_ / "T", "old");
  files_.start_power_tracking();
  const FileHandle file = open("T.NEW", Disposition::CreateNew);
  write(file, "new");
  if (c.sync_file) {
    files_.sync(file);
  }
  files_.close(file);
  if (c.rename) {
    files_.rename("T.NEW", "T");
  }
  if (c.sync_directory) {
    files_.sync_directory(dir_.path().string());
  }
  files_.cut_power();
  EXPECT_EQ(content("T"), c.target) << c.what;
  EXPECT_EQ(std::filesystem::exists(dir_ / "T.NEW"), c.new_name_stays) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PowerCuts,
    ::testing::Values(CutCase{"nothing synced", false, false, false, "old", false},
                      CutCase{"the file synced: its name stays", true, false, false, "old", true},
                      CutCase{"renamed, the directory not synced", true, true, false, "old", true},
                      CutCase{"renamed and the directory synced", true, true, true, "new", false},
                      CutCase{"renamed unsynced, the directory synced: an empty file", false, true,
                              true, "", false}),
    CaseName());

TEST_F(FaultyFiles, APowerCutLosesUnsyncedBytesAndRemovesIsUndoneWithoutADirectorySync) {
  write_file(dir_ / "A", "a");
  write_file(dir_ / "B", "b");
  files_.start_power_tracking();
  const FileHandle a = open("A");
  files_.seek(a, 0, platform::SeekFrom::End);
  write(a, "+");
  files_.remove("B");
  files_.cut_power();
  EXPECT_EQ(content("A"), "a");
  EXPECT_EQ(content("B"), "b");
}

}  // namespace
}  // namespace netzwach::testing
