#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel_fixture.h"
#include "fake_platform.h"
#include "services/console.h"

namespace netzwach {
namespace {

using platform::FileError;
using testing::ChannelTest;
using testing::FileOp;
using testing::raised_by;

TEST_F(ChannelTest, ClosingChannelsThatAreNotOpenDoesNothing) {
  channels_.close({1, 0, 256, -3});
  channels_.close_all();
  EXPECT_FALSE(channels_.any_open());
  EXPECT_TRUE(faulty_.calls().empty());
}

TEST_F(ChannelTest, CloseTakesOnlyTheListedChannels) {
  open("O", 1, "A.TXT");
  open("O", 2, "B.TXT");
  open("O", 3, "C.TXT");
  channels_.close({1, 3, 4});
  EXPECT_TRUE(channels_.any_open());
  EXPECT_EQ(raised_by([&] { channels_.length(1); }), error::kBadFileNameOrNumber);
  EXPECT_EQ(raised_by([&] { channels_.length(3); }), error::kBadFileNameOrNumber);
  EXPECT_EQ(channels_.length(2), 0u);
  channels_.close_all();
  EXPECT_FALSE(channels_.any_open());
}

struct CloseCase {
  const char* what;
  std::string mode;
  std::vector<FileOp> calls;  ///< on the file, from the close on
  std::string old_content = "abc\r\n";
};

class CloseCalls : public ChannelTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseCalls, WritingChannelsAreWrittenOutAndMadeDurable) {
  const CloseCase& c = GetParam();
  put("F.TXT", c.old_content);
  open(c.mode, 1, "F.TXT");
  if (c.mode == "O" || c.mode == "A") {
    write_line(1, "new");
  }
  const std::size_t before = faulty_.calls().size();
  channels_.close({1});
  std::vector<FileOp> calls;
  for (std::size_t i = before; i < faulty_.calls().size(); ++i) {
    calls.push_back(faulty_.calls()[i].op);
    EXPECT_EQ(faulty_.calls()[i].path, absolute("F.TXT"));
  }
  EXPECT_EQ(calls, c.calls) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CloseCalls,
    ::testing::Values(
        // The new bytes go over the old ones; the file is cut behind them only where it is
        // longer, so it never stands empty in between.
        CloseCase{"output", "O", {FileOp::Write, FileOp::Info, FileOp::Sync, FileOp::Close}},
        CloseCase{"output over a longer file",
                  "O",
                  {FileOp::Write, FileOp::Info, FileOp::Truncate, FileOp::Sync, FileOp::Close},
                  "old and longer\r\n"},
        CloseCase{"append", "A", {FileOp::Write, FileOp::Sync, FileOp::Close}},
        CloseCase{"input", "I", {FileOp::Close}}, CloseCase{"random access", "R", {FileOp::Close}}),
    testing::CaseName());

TEST_F(ChannelTest, AnOutputChannelClosedWithNothingWrittenIsCutAndSynced) {
  put("F.TXT", "abc\r\n");
  open("O", 1, "F.TXT");
  channels_.close({1});
  EXPECT_EQ(content("F.TXT"), "");
  EXPECT_EQ(faulty_.calls_of(FileOp::Sync).size(), 1u);
  EXPECT_TRUE(faulty_.calls_of(FileOp::Write).empty());  // the cut writes nothing
}

/// The error stop of a console, with the channels as its closing step.
class StopTest : public ::testing::Test {
 protected:
  StopTest()
      : current_(dir_.path()),
        faulty_(real_),
        platform_(faulty_),
        console_(platform_.services),
        channels_(faulty_, platform_.paths, platform::DriveMap()) {
    console_.hand_closing_step(channels_);
    platform_.std_handles.output_is_redirected = true;  // the report as bytes, no key prompt
    console_.screen().start_up_display();
    console_.screen().detect_redirection();
  }

  void write_line(int channel, const std::string& text) {
    channels_.select_output(channel);
    channels_.write_line(Text(text));
  }
  /// The stop the service's own failure leads to.
  int stop_after(const std::function<void()>& failing) {
    const MessageNumber number = raised_by(failing);
    EXPECT_NE(number, 0);
    return console_.error_stop().run_error(number);
  }
  std::string content(const std::string& name) const { return testing::read_file(dir_ / name); }

  testing::TempDir dir_;
  testing::CurrentDirectory current_;
  testing::NativeFileSystem real_;
  testing::FaultyFileSystem faulty_;
  testing::FakePlatform platform_;
  Console console_;
  ChannelService channels_;
};

TEST_F(StopTest, TheStopClosesTheOpenChannelsAndTheirBytesReachTheFiles) {
  testing::write_file(dir_ / "NETZWACH.DAT", "Protokolldatei NETZWACH.DAT\r\n");
  channels_.open(Text("A"), 1, Text("NETZWACH.DAT"));
  channels_.open(Text("O"), 2, Text("NETZWACH.TMP"));
  write_line(1, "Aus: 01-10-2005 17:31");
  write_line(2, "01-11-2005 07:55");
  channels_.select_output(1);
  channels_.write_without_line_end(Text("halb"));  // the statement under way is abandoned

  // The stop's number, which is its exit code too.
  EXPECT_EQ(stop_after([&] { channels_.open(Text("I"), 3, Text("NETZWACH.BCK")); }),
            error::kFileNotFound);
  EXPECT_FALSE(channels_.any_open());
  EXPECT_EQ(content("NETZWACH.DAT"),
            "Protokolldatei NETZWACH.DAT\r\nAus: 01-10-2005 17:31\r\nhalb");
  EXPECT_EQ(content("NETZWACH.TMP"), "01-11-2005 07:55\r\n");
  EXPECT_EQ(faulty_.calls_of(FileOp::Sync).size(), 2u);
  EXPECT_EQ(platform_.std_handles.output,
            "\r\nDatei nicht gefunden in Zeile Keine Zeilennummer in Modul NETZWACH an Adresse "
            "1F05:0000\r\n");
}

TEST_F(StopTest, AFailingCloseIsReportedAndTheOtherChannelsAreStillClosed) {
  channels_.open(Text("O"), 1, Text("ONE.TXT"));
  channels_.open(Text("O"), 2, Text("TWO.TXT"));
  write_line(1, "eins");
  write_line(2, "zwei");
  faulty_.fail(FileOp::Sync, 1, FileError::DeviceIo, testing::Times::Once, "ONE.TXT");

  const int exit_code = stop_after([&] { channels_.select_output(3); });

  EXPECT_FALSE(channels_.any_open());
  EXPECT_EQ(exit_code, error::kDeviceIo) << "the stop goes on with the close's failure";
  EXPECT_EQ(content("ONE.TXT"), "eins\r\n");  // written out before the sync failed
  EXPECT_EQ(content("TWO.TXT"), "zwei\r\n");
  EXPECT_NE(platform_.std_handles.output.find("Ger\204te-E/A-Fehler in Zeile"), std::string::npos);
  EXPECT_EQ(faulty_.calls_of(FileOp::Close, "ONE.TXT").size(), 2u);  // the creation's too
}

TEST_F(StopTest, AFullDiskKeepsTheBytesWrittenOutBeforeAndReleasesTheChannelFirst) {
  channels_.open(Text("O"), 1, Text("NETZWACH.DAT"));
  channels_.open(Text("O"), 2, Text("OTHER.TXT"));
  write_line(2, "other");
  write_line(1, std::string(510, 'a'));  // the first 512 bytes are written out
  faulty_.cut_write(1, 7, FileError::NoSpace, "NETZWACH.DAT");
  faulty_.fail(FileOp::Write, 2, FileError::NoSpace, testing::Times::FromThenOn, "NETZWACH.DAT");

  EXPECT_EQ(raised_by([&] { write_line(1, std::string(600, 'b')); }), error::kDiskFull);
  EXPECT_TRUE(channels_.any_open());  // channel 2 only
  EXPECT_EQ(raised_by([&] { channels_.length(1); }), error::kBadFileNameOrNumber);
  EXPECT_EQ(content("NETZWACH.DAT"), std::string(510, 'a') + "\r\n" + std::string(7, 'b'));

  console_.error_stop().run_error(error::kDiskFull);
  EXPECT_FALSE(channels_.any_open());
  EXPECT_EQ(content("NETZWACH.DAT"), std::string(510, 'a') + "\r\n" + std::string(7, 'b'));
  EXPECT_EQ(content("OTHER.TXT"), "other\r\n");
  EXPECT_EQ(platform_.std_handles.output.find("\r\n", 2),
            platform_.std_handles.output.size() - 2);  // one report: the closing step passed
}

}  // namespace
}  // namespace netzwach
