#include "platform/win32/console/console_video.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/console/win32_platform.h"

namespace netzwach::win32 {
namespace {

// The cells are read back from the console's screen buffer: the wrapper that runs the tests
// gives them a console on a pseudo-terminal.
class ConsoleVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(console_.output(), nullptr) << "no console: run the tests through scripts/wine-run";
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_NE(GetConsoleScreenBufferInfo(console_.output(), &info), 0);
    left_ = info.srWindow.Left;
    top_ = info.srWindow.Top;
    columns_ = info.srWindow.Right - info.srWindow.Left + 1;
    rows_ = info.srWindow.Bottom - info.srWindow.Top + 1;
    for (int row = 1; row <= rows_; ++row) {
      video_.blank(static_cast<uint8_t>(row), 1, static_cast<uint8_t>(columns_), 0x07);
    }
  }

  COORD at(int row, int column) const {
    COORD cell{};
    cell.X = static_cast<SHORT>(left_ + column - 1);
    cell.Y = static_cast<SHORT>(top_ + row - 1);
    return cell;
  }
  std::wstring text(int row, int column, int count) const {
    std::wstring cells(static_cast<std::size_t>(count), L'\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console_.output(), cells.data(), static_cast<DWORD>(count),
                                at(row, column), &read);
    cells.resize(read);
    return cells;
  }
  WORD attribute(int row, int column) const {
    WORD value = 0;
    DWORD read = 0;
    ReadConsoleOutputAttribute(console_.output(), &value, 1, at(row, column), &read);
    return value;
  }
  void write_row(int row, wchar_t letter) {
    for (int column = 1; column <= 4; ++column) {
      video_.put({static_cast<uint8_t>(row), static_cast<uint8_t>(column)},
                 static_cast<uint8_t>(letter), 0x1E);
    }
  }

  ConsoleHandles console_;
  ConsoleVideo video_{console_.output()};
  int left_ = 0;
  int top_ = 0;
  int columns_ = 0;
  int rows_ = 0;
};

TEST_F(ConsoleVideoTest, TheVisibleWindowIsTheScreen) {
  EXPECT_EQ(video_.size().columns, columns_);
  EXPECT_EQ(video_.size().rows, rows_);
  EXPECT_EQ(video_.resized(), std::nullopt);
}

TEST_F(ConsoleVideoTest, PutsCodePage437CellsWithTheirAttribute) {
  video_.put({2, 3}, 0x81, 0x1E);  // ü
  video_.put({2, 4}, 0x01, 0x70);  // the smiling face of the PC, not a control character
  video_.put({2, 5}, 0xDB, 0x4F);  // full block
  video_.put({2, 6}, 0x7F, 0x07);  // house
  EXPECT_EQ(text(2, 3, 4), L"\u00FC\u263A\u2588\u2302");
  EXPECT_EQ(attribute(2, 3), 0x1E);
  EXPECT_EQ(attribute(2, 4), 0x70);
  EXPECT_EQ(attribute(2, 5), 0x4F);
  EXPECT_EQ(text(2, 2, 1), L" ");
}

TEST_F(ConsoleVideoTest, BlanksPartOfARow) {
  write_row(3, L'x');
  video_.blank(3, 2, 3, 0x70);
  EXPECT_EQ(text(3, 1, 4), L"x  x");
  EXPECT_EQ(attribute(3, 2), 0x70);
  EXPECT_EQ(attribute(3, 4), 0x1E);
}

TEST_F(ConsoleVideoTest, ScrollsTheTextWindowAlone) {
  for (int row = 1; row <= 5; ++row) {
    write_row(row, static_cast<wchar_t>(L'a' + row - 1));
  }
  video_.scroll_up(2, 4, 0x17);
  EXPECT_EQ(text(1, 1, 4), L"aaaa");
  EXPECT_EQ(text(2, 1, 4), L"cccc");
  EXPECT_EQ(text(3, 1, 4), L"dddd");
  EXPECT_EQ(text(4, 1, 4), L"    ");
  EXPECT_EQ(attribute(4, 1), 0x17);
  EXPECT_EQ(text(5, 1, 4), L"eeee");
}

TEST_F(ConsoleVideoTest, TeletypeWrapsAtTheRowEndAndActsOnLineEnds) {
  video_.set_cursor({1, static_cast<uint8_t>(columns_ - 1)});
  video_.teletype("AB\r\nC");
  EXPECT_EQ(text(1, columns_ - 1, 2), L"AB");
  EXPECT_EQ(text(3, 1, 1), L"C");
  EXPECT_EQ(video_.cursor(), (platform::CellPosition{3, 2}));
}

TEST_F(ConsoleVideoTest, TeletypeScrollsTheWholeScreenAtTheBottom) {
  write_row(1, L't');
  const auto bottom = static_cast<uint8_t>(rows_);
  video_.set_cursor({bottom, 1});
  video_.teletype("X\nY");
  EXPECT_EQ(text(rows_ - 1, 1, 1), L"X");
  EXPECT_EQ(text(rows_, 1, 2), L" Y");
  EXPECT_EQ(text(1, 1, 1), L" ");  // row 2's blank came up
}

}  // namespace
}  // namespace netzwach::win32
