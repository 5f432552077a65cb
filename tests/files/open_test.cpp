#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "open_table.h"

namespace netzwach {
namespace {

using testing::ChannelTest;
using testing::FileOp;
using testing::kOld;
using testing::OpenCase;
using testing::Opened;
using testing::OpenTable;
using testing::raised_by;

TEST_P(OpenTable, ChecksInTheirOrder) {
  const OpenCase& c = GetParam();
  for (const Opened& earlier : c.before) {
    open(earlier.mode, earlier.channel, earlier.name);
  }
  EXPECT_EQ(
      raised_by([&] { channels_.open(Text(c.mode), c.channel, Text(c.name), c.record_length); }),
      c.raised)
      << c.what;
  EXPECT_EQ(exists("F.TXT"), c.f_after.has_value()) << c.what;
  if (c.f_after) {
    EXPECT_EQ(content("F.TXT"), *c.f_after) << c.what;
  }
  if (c.raised != 0 && c.raised != error::kFileAlreadyOpen) {
    EXPECT_EQ(raised_by([&] { channels_.length(c.channel); }), error::kBadFileNameOrNumber)
        << c.what << ": the channel stays free";
  }
  // Whatever failed, no handle is left behind.
  channels_.close_all();
  std::size_t handles = 0;
  for (const auto& call : faulty_.calls_of(FileOp::Open)) {
    handles += call.result == platform::FileError::None ? 1 : 0;
  }
  EXPECT_EQ(handles, count(FileOp::Close)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Mode, OpenTable,
    ::testing::Values(
        OpenCase{"random-access", {}, "R", 1, "F.TXT", -1, 0, kOld},
        OpenCase{"input", {}, "I", 1, "F.TXT", -1, 0, kOld},
        OpenCase{
            "output keeps the old content until a write-out", {}, "O", 1, "F.TXT", -1, 0, kOld},
        OpenCase{"append", {}, "A", 1, "F.TXT", -1, 0, kOld},
        OpenCase{"lower case", {}, "o", 1, "F.TXT", -1, 0, kOld},
        OpenCase{"only the first letter counts", {}, "Input", 1, "F.TXT", -1, 0, kOld},
        OpenCase{"empty mode", {}, "", 1, "F.TXT", -1, error::kBadFileMode, kOld},
        OpenCase{"no such mode", {}, "X", 1, "F.TXT", -1, error::kBadFileMode, kOld},
        OpenCase{"binary is not built", {}, "B", 1, "F.TXT", -1, error::kBadFileMode, kOld},
        OpenCase{"the mode comes before the name", {}, "X", 1, "", -1, error::kBadFileMode, kOld}),
    testing::CaseName());

INSTANTIATE_TEST_SUITE_P(
    Name, OpenTable,
    ::testing::Values(
        OpenCase{"empty name", {}, "R", 1, "", -1, error::kBadFileNameOrNumber, kOld},
        OpenCase{"wildcard star", {}, "R", 1, "F*.TXT", -1, error::kBadFileName, kOld},
        OpenCase{"wildcard question mark", {}, "R", 1, "F?.TXT", -1, error::kBadFileName, kOld},
        OpenCase{"double quote", {}, "O", 1, "F\".TXT", -1, error::kBadFileName, kOld},
        OpenCase{"plus", {}, "O", 1, "F+.TXT", -1, error::kBadFileName, kOld},
        OpenCase{"comma", {}, "O", 1, "F,.TXT", -1, error::kBadFileName, kOld},
        OpenCase{
            "colon not after a drive letter", {}, "O", 1, "F.T:XT", -1, error::kBadFileName, kOld},
        OpenCase{"semicolon", {}, "O", 1, "F;.TXT", -1, error::kBadFileName, kOld},
        OpenCase{"less than", {}, "O", 1, "F<.TXT", -1, error::kBadFileName, kOld},
        OpenCase{"equals", {}, "O", 1, "F=.TXT", -1, error::kBadFileName, kOld},
        OpenCase{"greater than", {}, "O", 1, "F>.TXT", -1, error::kBadFileName, kOld},
        OpenCase{"brackets", {}, "O", 1, "F[].TXT", -1, error::kBadFileName, kOld},
        OpenCase{"bar", {}, "O", 1, "F|.TXT", -1, error::kBadFileName, kOld},
        OpenCase{"control byte", {}, "O", 1, "F\x01.TXT", -1, error::kBadFileName, kOld},
        OpenCase{"NUL byte cannot cut the name short",
                 {},
                 "I",
                 1,
                 std::string("F.TXT\0X", 7),
                 -1,
                 error::kBadFileName,
                 kOld},
        OpenCase{"longer than the platform allows",
                 {},
                 "O",
                 1,
                 std::string(300, 'N'),
                 -1,
                 error::kBadFileName,
                 kOld},
        OpenCase{"a drive that does not exist",
                 {},
                 "R",
                 1,
                 "Q:F.TXT",
                 -1,
                 error::kDeviceUnavailable,
                 kOld},
        OpenCase{"the drive comes before the characters",
                 {},
                 "R",
                 1,
                 "Q:F*.TXT",
                 -1,
                 error::kDeviceUnavailable,
                 kOld},
        OpenCase{"the name comes before the channel number",
                 {},
                 "R",
                 0,
                 "F*.TXT",
                 -1,
                 error::kBadFileName,
                 kOld},
        OpenCase{
            "backslashes are directory separators", {}, "I", 1, "sub\\..\\F.TXT", -1, 0, kOld}),
    testing::CaseName());

INSTANTIATE_TEST_SUITE_P(
    ChannelAndRecord, OpenTable,
    ::testing::Values(
        OpenCase{"channel 0", {}, "R", 0, "F.TXT", -1, error::kBadFileNameOrNumber, kOld},
        OpenCase{"channel 256", {}, "R", 256, "F.TXT", -1, error::kBadFileNameOrNumber, kOld},
        OpenCase{"negative channel", {}, "R", -1, "F.TXT", -1, error::kBadFileNameOrNumber, kOld},
        OpenCase{"channel 255", {}, "R", 255, "F.TXT", -1, 0, kOld},
        OpenCase{"channel already open: the new file is not touched",
                 {{"R", 1, "G.TXT"}},
                 "O",
                 1,
                 "F.TXT",
                 -1,
                 error::kFileAlreadyOpen,
                 kOld},
        OpenCase{"channel already open comes before the record length",
                 {{"R", 1, "G.TXT"}},
                 "R",
                 1,
                 "F.TXT",
                 0,
                 error::kFileAlreadyOpen,
                 kOld},
        OpenCase{"record length 0", {}, "R", 1, "F.TXT", 0, error::kIllegalFunctionCall, kOld},
        OpenCase{"record length -2", {}, "R", 1, "F.TXT", -2, error::kIllegalFunctionCall, kOld},
        OpenCase{"record length beyond 16 bits",
                 {},
                 "R",
                 1,
                 "F.TXT",
                 32768,
                 error::kIllegalFunctionCall,
                 kOld},
        OpenCase{"record length 1", {}, "I", 1, "F.TXT", 1, 0, kOld},
        OpenCase{"the record length comes before a file held elsewhere",
                 {{"R", 2, "F.TXT"}},
                 "O",
                 1,
                 "F.TXT",
                 0,
                 error::kIllegalFunctionCall,
                 kOld}),
    testing::CaseName());

INSTANTIATE_TEST_SUITE_P(
    HeldElsewhere, OpenTable,
    ::testing::Values(
        OpenCase{"output of a file open for input",
                 {{"I", 2, "F.TXT"}},
                 "O",
                 1,
                 "F.TXT",
                 -1,
                 error::kFileAlreadyOpen,
                 kOld},
        OpenCase{"append of a file open for random access",
                 {{"R", 2, "F.TXT"}},
                 "A",
                 1,
                 "F.TXT",
                 -1,
                 error::kFileAlreadyOpen,
                 kOld},
        OpenCase{"output of a file open for output",
                 {{"O", 2, "F.TXT"}},
                 "O",
                 1,
                 "F.TXT",
                 -1,
                 error::kFileAlreadyOpen,
                 kOld},
        OpenCase{"append of a file open for append",
                 {{"A", 2, "F.TXT"}},
                 "A",
                 1,
                 "F.TXT",
                 -1,
                 error::kFileAlreadyOpen,
                 kOld},
        OpenCase{"the same file by another name",
                 {{"I", 2, "sub/../F.TXT"}},
                 "O",
                 1,
                 "./F.TXT",
                 -1,
                 error::kFileAlreadyOpen,
                 kOld},
        OpenCase{
            "input of a file open for output", {{"O", 2, "F.TXT"}}, "I", 1, "F.TXT", -1, 0, kOld},
        OpenCase{"random access of a file open for append",
                 {{"A", 2, "F.TXT"}},
                 "R",
                 1,
                 "F.TXT",
                 -1,
                 0,
                 kOld},
        OpenCase{"another file", {{"O", 2, "G.TXT"}}, "O", 1, "F.TXT", -1, 0, kOld}),
    testing::CaseName());

INSTANTIATE_TEST_SUITE_P(
    MissingFiles, OpenTable,
    ::testing::Values(
        OpenCase{"input of a missing file creates nothing",
                 {},
                 "I",
                 1,
                 "N.TXT",
                 -1,
                 error::kFileNotFound,
                 kOld},
        OpenCase{"a missing directory, input",
                 {},
                 "I",
                 1,
                 "none\\F.TXT",
                 -1,
                 error::kPathNotFound,
                 kOld},
        OpenCase{"a missing directory, output",
                 {},
                 "O",
                 1,
                 "none\\F.TXT",
                 -1,
                 error::kPathNotFound,
                 kOld},
        OpenCase{"a missing directory, append",
                 {},
                 "A",
                 1,
                 "none/F.TXT",
                 -1,
                 error::kPathNotFound,
                 kOld},
        OpenCase{"a missing directory, random access",
                 {},
                 "R",
                 1,
                 "none/F.TXT",
                 -1,
                 error::kPathNotFound,
                 kOld},
        OpenCase{"a file where a directory should be",
                 {},
                 "R",
                 1,
                 "F.TXT/X",
                 -1,
                 error::kPathNotFound,
                 kOld},
        OpenCase{"a directory, input", {}, "I", 1, "sub", -1, error::kPathFileAccess, kOld},
        OpenCase{"a directory, random access", {}, "R", 1, "sub", -1, error::kPathFileAccess, kOld},
        OpenCase{"a directory, output", {}, "O", 1, "sub", -1, error::kPathFileAccess, kOld},
        OpenCase{"a directory, append", {}, "A", 1, "sub", -1, error::kPathFileAccess, kOld}),
    testing::CaseName());

struct CreateCase {
  const char* what;
  std::string mode;
  std::string name;
  std::string created;  ///< the path of the new file below the test directory
};

class Creates : public ChannelTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(Creates, AMissingFileEmptyAndDurableInItsDirectory) {
  std::filesystem::create_directory(dir_ / "d");
  const CreateCase& c = GetParam();
  open(c.mode, 1, c.name);
  EXPECT_EQ(channels_.length(1), 0u);
  channels_.close({1});
  EXPECT_TRUE(exists(c.created));
  EXPECT_EQ(content(c.created), "");
  const auto syncs = faulty_.calls_of(FileOp::SyncDirectory);
  ASSERT_EQ(syncs.size(), 1u);
  EXPECT_EQ(syncs[0].path, (dir_ / c.created).parent_path().string());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Creates,
    ::testing::Values(CreateCase{"random access", "R", "N.TXT", "N.TXT"},
                      CreateCase{"output", "O", "N.TXT", "N.TXT"},
                      CreateCase{"append", "A", "N.TXT", "N.TXT"},
                      CreateCase{"random access on drive D", "R", "D:N.TXT", "d/N.TXT"},
                      CreateCase{"output in the root of drive D", "O", "D:\\N.TXT", "d/N.TXT"},
                      CreateCase{"append on drive d", "a", "d:N.TXT", "d/N.TXT"}),
    testing::CaseName());

TEST_F(ChannelTest, AFailedInputOpenCreatesNothing) {
  EXPECT_EQ(raised_by([&] { open("I", 1, "N.TXT"); }), error::kFileNotFound);
  EXPECT_EQ(raised_by([&] { open("O", 1, "none/N.TXT"); }), error::kPathNotFound);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(ChannelTest, OpeningAnExistingFileCreatesNothing) {
  put("F.TXT", "x");
  open("R", 1, "F.TXT");
  open("I", 2, "F.TXT");
  channels_.close_all();
  EXPECT_TRUE(faulty_.calls_of(FileOp::SyncDirectory).empty());
}

TEST_F(ChannelTest, TheSameFileThroughALinkIsHeld) {
  put("F.TXT", "x");
  std::filesystem::create_hard_link(dir_ / "F.TXT", dir_ / "HARD.TXT");
  open("I", 1, "F.TXT");
  EXPECT_EQ(raised_by([&] { open("O", 2, "HARD.TXT"); }), error::kFileAlreadyOpen);
}

TEST_F(ChannelTest, AFileRemovedWhileOpenIsStillHeldByItsName) {
  put("F.TXT", "x");
  open("R", 1, "F.TXT");
  std::filesystem::remove(dir_ / "F.TXT");
  EXPECT_EQ(raised_by([&] { open("O", 2, "./F.TXT"); }), error::kFileAlreadyOpen);
}

TEST_F(ChannelTest, NamesFollowTheCurrentDirectoryOfEachOpen) {
  std::filesystem::create_directory(dir_ / "sub");
  put("sub/F.TXT", "in sub\r\n");
  put("F.TXT", "at top\r\n");
  open("I", 1, "F.TXT");
  {
    testing::CurrentDirectory moved(dir_ / "sub");
    open("I", 2, "F.TXT");
  }
  EXPECT_EQ(read_line(1), "at top");
  EXPECT_EQ(read_line(2), "in sub");
}

TEST_F(ChannelTest, AClosedChannelCanBeOpenedAgain) {
  put("F.TXT", "x");
  open("I", 1, "F.TXT");
  channels_.close({1});
  open("O", 1, "F.TXT");
  EXPECT_TRUE(channels_.any_open());
}

}  // namespace
}  // namespace netzwach
