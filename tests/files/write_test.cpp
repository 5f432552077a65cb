#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "channel_fixture.h"
#include "format/protocol_files.h"

namespace netzwach {
namespace {

using testing::ChannelTest;
using testing::FileOp;
using testing::raised_by;

std::string all_byte_values() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) {
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

struct WriteCase {
  const char* what;
  std::optional<std::string> before;  ///< "F.TXT" before the open; nothing: missing
  std::string mode;
  std::function<void(ChannelService&)> statements;  ///< on channel 1
  std::string after;
};

class WriteTable : public ChannelTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteTable, LeavesExactlyTheseBytes) {
  const WriteCase& c = GetParam();
  if (c.before) {
    put("F.TXT", *c.before);
  }
  open(c.mode, 1, "F.TXT");
  c.statements(channels_);
  channels_.close({1});
  EXPECT_EQ(content("F.TXT"), c.after) << c.what;
}

void nothing(ChannelService&) {}

std::function<void(ChannelService&)> lines(const std::vector<std::string>& texts) {
  return [texts](ChannelService& channels) {
    for (const std::string& text : texts) {
      channels.select_output(1);
      channels.write_line(Text(text));
    }
  };
}

void error_line(ChannelService& channels) {
  channels.select_output(1);
  channels.write_without_line_end(Text(protocol::kErrorLineFirst));
  channels.end_write_statement();
  channels.select_output(1);
  channels.write_line(Text(protocol::kErrorLineSecond));
}

const std::string kErrorLine =
    "Fehler: Temp-Datei war nicht vorhanden.         Letzte Ausschaltzeit nicht feststellbar!";

INSTANTIATE_TEST_SUITE_P(
    Output, WriteTable,
    ::testing::Values(
        WriteCase{"open and close empties the file", "old content\r\n", "O", nothing, ""},
        WriteCase{"open and close creates an empty file", std::nullopt, "O", nothing, ""},
        WriteCase{"one line", "old content that is longer\r\n", "O", lines({"abc"}), "abc\r\n"},
        WriteCase{"an empty line is CR LF alone", std::nullopt, "O", lines({""}), "\r\n"},
        WriteCase{"two statements, the first without line end, make one line", std::nullopt, "O",
                  error_line, kErrorLine + "\r\n"},
        WriteCase{"every byte passes unchanged, 0x1A too", std::nullopt, "O",
                  lines({all_byte_values()}), all_byte_values() + "\r\n"},
        WriteCase{"no line width: a long line is never broken", std::nullopt, "O",
                  lines({std::string(2000, 'x')}), std::string(2000, 'x') + "\r\n"},
        WriteCase{"a first-start record", std::nullopt, "O",
                  lines({std::string(protocol::kHeaderLine), "",
                         std::string(protocol::kSwitchOnPrefix) + "01-10-2005 07:58"}),
                  "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n"}),
    testing::CaseName());

INSTANTIATE_TEST_SUITE_P(
    Append, WriteTable,
    ::testing::Values(
        WriteCase{"behind the last byte", "abc\r\n", "A", lines({"def"}), "abc\r\ndef\r\n"},
        WriteCase{"a last line without CR LF is joined", "abc", "A", lines({"def"}), "abcdef\r\n"},
        WriteCase{"a trailing end mark is replaced", "abc\r\n\x1A", "A", lines({"def"}),
                  "abc\r\ndef\r\n"},
        WriteCase{"from the first mark among the last 128 bytes, dropping what follows it",
                  "abc\r\n\x1Axyz\x1A", "A", lines({"d"}), "abc\r\nd\r\n"},
        WriteCase{"a mark 128 bytes before the end is found", "a\x1A" + std::string(127, 'z'), "A",
                  lines({"d"}), "ad\r\n"},
        WriteCase{"a mark 129 bytes before the end is not looked for",
                  "\x1A" + std::string(128, 'z'), "A", lines({"d"}),
                  "\x1A" + std::string(128, 'z') + "d\r\n"},
        WriteCase{"an empty file from its start", "", "A", lines({"d"}), "d\r\n"},
        WriteCase{"a missing file from its start", std::nullopt, "A", lines({"d"}), "d\r\n"},
        WriteCase{"nothing written leaves even the mark", "abc\x1A", "A", nothing, "abc\x1A"},
        WriteCase{"the error line", "x\r\n", "A", error_line, "x\r\n" + kErrorLine + "\r\n"}),
    testing::CaseName());

TEST_F(ChannelTest, NothingReachesTheFileBeforeAWriteOut) {
  put("F.TXT", "old\r\n");
  open("O", 1, "F.TXT");
  write_line(1, "new");
  EXPECT_EQ(content("F.TXT"), "old\r\n");
  EXPECT_EQ(count(FileOp::Write), 0u);
  channels_.close({1});
  EXPECT_EQ(content("F.TXT"), "new\r\n");
}

TEST_F(ChannelTest, AFullBufferIsWrittenOutWholeAndTheRestAtTheClose) {
  open("O", 1, "F.TXT");
  write_line(1, std::string(1100, 'x'));  // 1102 bytes with the line end
  EXPECT_EQ(content("F.TXT").size(), 1024u);
  channels_.close({1});
  EXPECT_EQ(content("F.TXT"), std::string(1100, 'x') + "\r\n");
  EXPECT_EQ(faulty_.calls_of(FileOp::Write).size(), 3u);  // 512, 512 and 78
  // The new file was no longer than the bytes written over it: nothing to cut.
  EXPECT_EQ(faulty_.calls_of(FileOp::Truncate).size(), 0u);
}

TEST_F(ChannelTest, ARecordLengthSetsTheBufferSize) {
  channels_.open(Text("O"), 1, Text("F.TXT"), 4);
  write_line(1, "abcdefgh");  // 10 bytes: two write-outs of 4, 2 pending
  EXPECT_EQ(content("F.TXT"), "abcdefgh");
  channels_.close({1});
  EXPECT_EQ(content("F.TXT"), "abcdefgh\r\n");
}

TEST_F(ChannelTest, ASelectionLastsOneStatement) {
  open("O", 1, "F.TXT");
  write_line(1, "a");
  EXPECT_EQ(raised_by([&] { channels_.write_line(Text("b")); }), error::kBadFileNameOrNumber);
  channels_.select_output(1);
  channels_.write_without_line_end(Text("c"));
  channels_.write_without_line_end(Text("d"));  // still the same statement
  channels_.end_write_statement();
  EXPECT_EQ(raised_by([&] { channels_.write_without_line_end(Text("e")); }),
            error::kBadFileNameOrNumber);
  channels_.close({1});
  EXPECT_EQ(content("F.TXT"), "a\r\ncd");
}

TEST_F(ChannelTest, TwoChannelsKeepTheirOwnBytes) {
  open("O", 1, "F.TXT");
  open("A", 2, "G.TXT");
  write_line(1, "one");
  write_line(2, "two");
  write_line(1, "three");
  channels_.close_all();
  EXPECT_EQ(content("F.TXT"), "one\r\nthree\r\n");
  EXPECT_EQ(content("G.TXT"), "two\r\n");
}

}  // namespace
}  // namespace netzwach
