#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel_fixture.h"

namespace netzwach {
namespace {

using testing::ChannelTest;
using testing::FileOp;
using testing::raised_by;

struct ReadCase {
  const char* what;
  std::string file;
  std::vector<std::string> lines;  ///< what the reads give before the end raises 62
};

class ReadLineTable : public ChannelTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadLineTable, GivesTheLinesThenInputPastEnd) {
  const ReadCase& c = GetParam();
  put("F.TXT", c.file);
  open("I", 1, "F.TXT");
  for (const std::string& expected : c.lines) {
    EXPECT_EQ(read_line(1), expected) << c.what;
  }
  EXPECT_EQ(raised_by([&] { read_line(1); }), error::kInputPastEnd) << c.what;
  EXPECT_EQ(raised_by([&] { read_line(1); }), error::kInputPastEnd) << c.what << ", again";
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, ReadLineTable,
    ::testing::Values(
        ReadCase{"CR LF ends a line, the end of the file the last", "abc\r\ndef", {"abc", "def"}},
        ReadCase{"a last line with its CR LF", "abc\r\n", {"abc"}},
        ReadCase{"a line of CR LF alone is empty", "\r\n", {""}},
        ReadCase{"a line end after a line end", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        ReadCase{"a CR alone ends the line and keeps the next byte", "abc\rdef", {"abc", "def"}},
        ReadCase{"CR CR LF", "\r\r\n", {"", ""}},
        ReadCase{"a CR at the end of the file", "abc\r", {"abc"}},
        ReadCase{"a lone LF stays in the text", "a\nb\r\n", {"a\nb"}},
        ReadCase{"an LF at the start stays in the text", "\nb\r\n", {"\nb"}},
        ReadCase{"a CR directly after an LF is text", "a\n\rb\r\nc", {"a\n\rb", "c"}}),
    testing::CaseName());

INSTANTIATE_TEST_SUITE_P(
    EndAndNul, ReadLineTable,
    ::testing::Values(ReadCase{"an empty file", "", {}},
                      ReadCase{"a file of only the end mark, although its length is 1", "\x1A", {}},
                      ReadCase{"the end mark ends the file",
                               "abc\x1A"
                               "def\r\n",
                               {"abc"}},
                      ReadCase{"an end mark after a CR", "abc\r\x1A", {"abc"}},
                      ReadCase{"an end mark right after a line end", "abc\r\n\x1A\r\nx", {"abc"}},
                      ReadCase{"NUL bytes are dropped", std::string("a\0b\0\r\n", 6), {"ab"}},
                      ReadCase{"a line of a NUL alone is empty", std::string("\0", 1), {""}},
                      ReadCase{"bytes above 0x7F stay", "\x81\xE1\xFF\r\n", {"\x81\xE1\xFF"}},
                      ReadCase{"a line longer than a buffer",
                               std::string(1500, 'x') + "\r\ny",
                               {std::string(1500, 'x'), "y"}},
                      ReadCase{"a line end split between two buffers",
                               std::string(511, 'x') + "\r\ny",
                               {std::string(511, 'x'), "y"}}),
    testing::CaseName());

TEST_F(ChannelTest, ReadsWholeBuffers) {
  put("F.TXT", std::string(1100, 'x'));
  open("I", 1, "F.TXT");
  EXPECT_EQ(read_line(1), std::string(1100, 'x'));
  EXPECT_EQ(faulty_.calls_of(FileOp::Read).size(), 4u);  // 512, 512, 76 and the end
}

TEST_F(ChannelTest, ALineAsLongAsATextCanBeIsRead) {
  put("F.TXT", std::string(Text::kMaxLength, 'x') + "\r\n");
  open("I", 1, "F.TXT");
  EXPECT_EQ(read_line(1).size(), Text::kMaxLength);
}

TEST_F(ChannelTest, ALineLongerThanATextRunsOutOfStringSpace) {
  put("F.TXT", std::string(Text::kMaxLength + 1, 'x'));
  open("I", 1, "F.TXT");
  EXPECT_EQ(raised_by([&] { read_line(1); }), error::kOutOfStringSpace);
}

TEST_F(ChannelTest, AFailedReadLeavesTheVariableAsItWas) {
  put("F.TXT", "");
  open("I", 1, "F.TXT");
  Text line("kept");
  channels_.select_input(1);
  EXPECT_EQ(raised_by([&] { channels_.read_line(line); }), error::kInputPastEnd);
  EXPECT_EQ(line, Text("kept"));
}

}  // namespace
}  // namespace netzwach
