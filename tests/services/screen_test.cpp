#include "services/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "case_name.h"
#include "fake_platform.h"
#include "services/run_time_error.h"

namespace netzwach {
namespace {

using testing::FakePlatform;

class ScreenTest : public ::testing::Test {
 protected:
  explicit ScreenTest(uint8_t columns = 80, uint8_t rows = 25)
      : platform_(columns, rows),
        screen_(platform_.video, platform_.std_handles, platform_.printer) {}

  void start() {
    screen_.start_up_display();
    screen_.detect_redirection();
  }
  void line(const std::string& text) { screen_.write_line(Text(text)); }
  std::string row(uint8_t r) const { return platform_.video.row(r); }

  FakePlatform platform_;
  Screen screen_;
};

TEST_F(ScreenTest, StartUpSetsTheWindowAboveTheBottomRowAndKeepsTheCursorOutOfIt) {
  platform_.video.reported_cursor = platform::CellPosition{25, 7};
  start();
  EXPECT_TRUE(platform_.video.window_is_set());
  EXPECT_EQ(platform_.video.window_top(), 1);
  EXPECT_EQ(platform_.video.window_bottom(), 24);
  EXPECT_EQ(screen_.position(), (platform::CellPosition{24, 7}));
}

TEST_F(ScreenTest, ClearBlanksEveryRowAndHomesTheCursor) {
  platform_.video.fill('#');
  start();
  screen_.clear();
  for (uint8_t r = 1; r <= 25; ++r) {
    EXPECT_EQ(row(r), "") << "row " << int{r};
  }
  EXPECT_EQ(screen_.position(), (platform::CellPosition{1, 1}));
  EXPECT_EQ(platform_.video.visible_cursor(), (platform::CellPosition{1, 1}));
}

TEST_F(ScreenTest, TheTwentyFifthLineScrollsTheWindowAndTheBottomRowStaysBlank) {
  start();
  screen_.clear();
  for (int i = 1; i <= 25; ++i) {
    line("line " + std::to_string(i));
  }
  EXPECT_EQ(row(1), "line 3");  // each line end on row 24 scrolls, the 24th's and the 25th's
  EXPECT_EQ(row(23), "line 25");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), "");
  EXPECT_EQ(screen_.position(), (platform::CellPosition{24, 1}));
}

TEST_F(ScreenTest, LinesOfTheRowWidthAndOneMore) {
  start();
  screen_.clear();
  line(std::string(80, 'a'));
  line(std::string(80, 'b') + "c");
  line("");
  line("d");
  EXPECT_EQ(row(1), std::string(80, 'a'));
  EXPECT_EQ(row(2), std::string(80, 'b'));
  EXPECT_EQ(row(3), "c");
  EXPECT_EQ(row(4), "");  // the empty text's own row
  EXPECT_EQ(row(5), "d");
}

TEST_F(ScreenTest, AFullRowKeepsTheVisibleCursorOnTheLastColumn) {
  start();
  screen_.clear();
  for (char c : std::string(80, 'x')) {
    screen_.put_char(static_cast<uint8_t>(c));
  }
  EXPECT_EQ(screen_.position(), (platform::CellPosition{1, 81}));
  screen_.write_line(Text("y"));  // the fit rule starts a new line: 1 character, 0 left
  EXPECT_EQ(row(2), "y");
}

TEST_F(ScreenTest, FitRuleStartsANewLineForATextThatDoesNotFitTheRestOfTheRow) {
  start();
  screen_.clear();
  for (char c : std::string("abcde")) {
    screen_.put_char(static_cast<uint8_t>(c));
  }
  line(std::string(76, 'f'));  // 75 columns are left on the row
  EXPECT_EQ(row(1), "abcde");
  EXPECT_EQ(row(2), std::string(76, 'f'));
  for (char c : std::string("abcde")) {
    screen_.put_char(static_cast<uint8_t>(c));
  }
  line(std::string(75, 'g'));  // exactly the rest of the row
  EXPECT_EQ(row(3), "abcde" + std::string(75, 'g'));
}

struct ControlCase {
  const char* what;
  std::string bytes;
  platform::CellPosition expected;
};

class ControlBytes : public ScreenTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlBytes, MoveTheOutputPosition) {
  start();
  screen_.clear();
  for (char c : std::string("\x1F\x1F\x1F")) {  // three rows down first
    screen_.put_char(static_cast<uint8_t>(c));
  }
  for (char c : GetParam().bytes) {
    screen_.put_char(static_cast<uint8_t>(c));
  }
  EXPECT_EQ(screen_.position(), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ControlBytes,
    ::testing::Values(
        ControlCase{"tab from column 1", "\t", {4, 9}},
        ControlCase{"tab from column 9", "abcdefgh\t", {4, 17}},
        ControlCase{"tab from column 12", "abcdefghijk\t", {4, 17}},
        ControlCase{"line feed", "ab\n", {5, 1}}, ControlCase{"carriage return", "ab\r", {5, 1}},
        ControlCase{"home", "ab\x0B", {1, 1}},
        ControlCase{"right, stops at the last column", std::string(79, 'x') + "\x1C\x1C", {4, 80}},
        ControlCase{"left, stops at column 1", "a\x1D\x1D", {4, 1}},
        ControlCase{"up, stops at row 1", "\x1E\x1E\x1E\x1E", {1, 1}},
        ControlCase{"down, stops at the window's last row", std::string(30, '\x1F'), {24, 1}}),
    netzwach::testing::NameByWhat());

TEST_F(ScreenTest, BytesBelowBlankThatAreNoControlBytesAreShownAsGlyphs) {
  start();
  screen_.clear();
  line(std::string("\x01\x08\x1A\x1B", 4));
  EXPECT_EQ(row(1), std::string("\x01\x08\x1A\x1B", 4));
}

TEST_F(ScreenTest, BellRingsAndFormFeedClears) {
  start();
  screen_.clear();
  line("abc");
  screen_.put_char(0x07);
  screen_.put_char(0x0C);
  EXPECT_EQ(platform_.video.bells, 1);
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(screen_.position(), (platform::CellPosition{1, 1}));
}

TEST_F(ScreenTest, RedirectedOutputGetsCrLfNoWrapAndItsOwnColumn) {
  platform_.std_handles.output_is_redirected = true;
  start();
  screen_.clear();
  line(std::string(100, 'a'));
  line("b");
  // After "c" and a tab the column is 9: 72 more fit the line, 73 take a new one first.
  screen_.put_char('c');
  screen_.put_char('\t');
  line(std::string(73, 'd'));
  screen_.put_char('c');
  screen_.put_char('\t');
  line(std::string(72, 'e'));
  EXPECT_EQ(platform_.std_handles.output, std::string(100, 'a') + "\r\nb\r\nc\t\r\n" +
                                              std::string(73, 'd') + "\r\nc\t" +
                                              std::string(72, 'e') + "\r\n");
  EXPECT_EQ(row(1), "");  // nothing reaches the screen
}

TEST_F(ScreenTest, PrinterEchoCopiesBytesWithCrLfAndBreaksAfterEightyCharacters) {
  start();
  screen_.clear();
  screen_.toggle_printer_echo();
  line("abc");
  line(std::string(81, 'x'));
  EXPECT_EQ(platform_.printer.printed, "abc\r\n" + std::string(80, 'x') + "\r\nx\r\n");
  EXPECT_EQ(platform_.printer.opens, 1);
}

TEST_F(ScreenTest, PrinterThatCannotBeOpenedOrWrittenRaisesDeviceUnavailable) {
  for (const bool opens : {false, true}) {
    FakePlatform platform;
    platform.printer.can_open = opens;
    platform.printer.can_write = false;
    Screen screen(platform.video, platform.std_handles, platform.printer);
    screen.start_up_display();
    screen.toggle_printer_echo();
    try {
      screen.write_line(Text("a"));
      ADD_FAILURE() << "no error raised";
    } catch (const RunTimeError& failure) {
      EXPECT_EQ(failure.message, error::kDeviceUnavailable);
    }
  }
}

TEST_F(ScreenTest, TakingTheDisplayBackFollowsTheCursorAndLeavesTheBottomRow) {
  start();
  screen_.clear();
  platform_.video.reported_cursor = platform::CellPosition{10, 5};
  screen_.hand_over_display();
  EXPECT_FALSE(platform_.video.window_is_set());
  screen_.take_back_display(true);
  EXPECT_TRUE(platform_.video.window_is_set());
  EXPECT_EQ(screen_.position(), (platform::CellPosition{10, 5}));

  platform_.video.put({24, 1}, 'z', 0x07);
  platform_.video.reported_cursor = platform::CellPosition{25, 1};
  screen_.hand_over_display();
  screen_.take_back_display(true);
  EXPECT_EQ(screen_.position(), (platform::CellPosition{24, 1}));
  EXPECT_EQ(row(23), "z");  // the line end first scrolled the window
}

TEST_F(ScreenTest, DirectOutputStartsAtTheOutputPositionOverTheWholeScreen) {
  start();
  screen_.clear();
  line("abc");
  screen_.write_direct("\r\nXY");
  EXPECT_FALSE(platform_.video.window_is_set());
  EXPECT_EQ(row(3), "XY");
}

// A window made smaller or larger: W and H follow it, and the next line goes to the bottom row
// of the new text window, never below the screen.
TEST_F(ScreenTest, AResizeMovesTheTextWindowAndTheOutputToTheNewBottom) {
  start();
  screen_.clear();
  for (int i = 1; i <= 20; ++i) {
    line("line " + std::to_string(i));
  }
  for (const auto& [columns, rows] : {std::pair<uint8_t, uint8_t>{60, 12}, {80, 30}}) {
    platform_.video.resize(columns, rows);
    line("after");
    EXPECT_EQ(platform_.video.window_bottom(), rows - 1);
    EXPECT_EQ(row(static_cast<uint8_t>(rows - 1)), "") << "the line ended on the new bottom row";
    EXPECT_EQ(row(static_cast<uint8_t>(rows - 2)), "after") << platform_.video.to_string();
    EXPECT_EQ(row(rows), "") << "the bottom row stays blank";
    EXPECT_EQ(screen_.position(), (platform::CellPosition{static_cast<uint8_t>(rows - 1), 1}));
  }
  // The new width decides the fit.
  platform_.video.resize(20, 10);
  line(std::string(21, 'x'));
  EXPECT_EQ(row(7), std::string(20, 'x'));
  EXPECT_EQ(row(8), "x");
}

TEST_F(ScreenTest, RedirectedOutputIsWrittenOneLineAtATime) {
  platform_.std_handles.output_is_redirected = true;
  start();
  line("Netzwach");
  line("");
  line(std::string(100, 'y'));
  EXPECT_EQ(platform_.std_handles.output, "Netzwach\r\n\r\n" + std::string(100, 'y') + "\r\n");
  EXPECT_EQ(platform_.std_handles.writes, 3);
}

}  // namespace
}  // namespace netzwach
