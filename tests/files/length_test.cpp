#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "channel_fixture.h"

namespace netzwach {
namespace {

using testing::ChannelTest;
using testing::raised_by;

struct LengthCase {
  const char* what;
  std::string before;  ///< "F.TXT" before the open
  std::string mode;
  std::string written;  ///< one line written on the channel before the query, if not empty
  uint32_t length;
};

class LengthTable : public ChannelTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(LengthTable, CountsTheBytesOnDiskAfterWritingOut) {
  const LengthCase& c = GetParam();
  put("F.TXT", c.before);
  open(c.mode, 1, "F.TXT");
  if (!c.written.empty()) {
    write_line(1, c.written);
  }
  EXPECT_EQ(channels_.length(1), c.length) << c.what;
  EXPECT_EQ(channels_.full_length(1), c.length) << c.what;
  EXPECT_EQ(std::filesystem::file_size(dir_ / "F.TXT"), c.length) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LengthTable,
    ::testing::Values(
        LengthCase{"random access", "abc\r\n", "R", "", 5}, LengthCase{"input", "abc", "I", "", 3},
        LengthCase{"an empty file", "", "R", "", 0},
        LengthCase{"the end mark counts", "\x1A", "I", "", 1},
        LengthCase{"output counts what was written, after the cut", "old content", "O", "abc", 5},
        LengthCase{"output with nothing written has been cut", "old content", "O", "", 0},
        LengthCase{"append counts the old bytes and the new", "abc\r\n", "A", "def", 10},
        LengthCase{"append over an end mark", "abc\x1A", "A", "d", 6}),
    testing::CaseName());

TEST_F(ChannelTest, LengthLeavesTheReadPositionAlone) {
  put("F.TXT", "one\r\ntwo\r\n");
  open("I", 1, "F.TXT");
  EXPECT_EQ(read_line(1), "one");
  EXPECT_EQ(channels_.length(1), 10u);
  EXPECT_EQ(read_line(1), "two");
}

TEST_F(ChannelTest, LengthLeavesTheWritePositionAlone) {
  put("F.TXT", "abc\r\n");
  open("A", 1, "F.TXT");
  write_line(1, "d");
  EXPECT_EQ(channels_.length(1), 8u);
  write_line(1, "e");
  channels_.close({1});
  EXPECT_EQ(content("F.TXT"), "abc\r\nd\r\ne\r\n");
}

TEST_F(ChannelTest, ARandomAccessOpenOfANewFileHasLengthZero) {
  open("R", 1, "NEW.TXT");
  EXPECT_EQ(channels_.length(1), 0u);
  channels_.close({1});
  EXPECT_TRUE(exists("NEW.TXT"));
}

TEST_F(ChannelTest, LengthOfAChannelNotOpen) {
  EXPECT_EQ(raised_by([&] { channels_.length(1); }), error::kBadFileNameOrNumber);
  EXPECT_EQ(raised_by([&] { channels_.full_length(0); }), error::kBadFileNameOrNumber);
}

struct SparseCase {
  const char* what;
  uint64_t size;
  uint32_t length;
};

class SparseFile : public ChannelTest, public ::testing::WithParamInterface<SparseCase> {};

TEST_P(SparseFile, TheFullLengthTellsALargeFileFromAnEmptyOne) {
  const SparseCase& c = GetParam();
  std::error_code refused;
  put("BIG.DAT", "");
  std::filesystem::resize_file(dir_ / "BIG.DAT", c.size, refused);
  if (refused) {
    GTEST_SKIP() << "the file system refuses a sparse file of " << c.size << " bytes";
  }
  open("R", 1, "BIG.DAT");
  EXPECT_EQ(channels_.length(1), c.length);
  EXPECT_EQ(channels_.full_length(1), c.size);
  EXPECT_NE(channels_.full_length(1), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, SparseFile,
                         ::testing::Values(SparseCase{"exactly 4 GiB", uint64_t{1} << 32, 0},
                                           SparseCase{"4 GiB and 5 bytes", (uint64_t{1} << 32) + 5,
                                                      5}),
                         testing::CaseName());

}  // namespace
}  // namespace netzwach
