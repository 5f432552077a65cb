/*
 * Draws on the visible part of the console by shifting cells counted from 1 by the origin in
 * `window_` and writing them at explicit buffer positions. `window_` is a snapshot taken by the
 * constructor and renewed by `resized`; the drawing in between relies on it. Teletype output works
 * on `position_`: it is loaded from the real cursor, moved byte by byte, and set as the console's
 * cursor once at the end.
 */
#include "platform/win32/console/console_video.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/cp437_wide.h"

namespace netzwach::win32 {
namespace {

constexpr uint8_t kBell = 0x07;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;
constexpr int kMostCells = 255;  // a cell position is a byte

COORD coord(int16_t x, int16_t y) {
  COORD at{};
  at.X = x;
  at.Y = y;
  return at;
}

}  // namespace

ConsoleVideo::ConsoleVideo(void* output) : output_(output) {
  if (const auto measured = measure()) {
    window_ = *measured;
  }
}

std::optional<ConsoleVideo::Window> ConsoleVideo::measure() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (output_ == nullptr || GetConsoleScreenBufferInfo(output_, &info) == 0) {
    return std::nullopt;
  }
  // Both edges of srWindow belong to the window, hence the + 1: Left 0 and Right 79 are 80
  // columns.
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (columns <= 0 || rows <= 0) {
    return std::nullopt;
  }
  Window window;
  window.left = info.srWindow.Left;
  window.top = info.srWindow.Top;
  // The limit comes before the cast, which would otherwise wrap: a window 300 columns wide counts
  // as 255, not as 44.
  window.size = {static_cast<uint8_t>(std::min(columns, kMostCells)),
                 static_cast<uint8_t>(std::min(rows, kMostCells))};
  return window;
}

platform::ScreenSize ConsoleVideo::size() {
  return window_.size;
}

std::optional<platform::ScreenSize> ConsoleVideo::resized() {
  const auto measured = measure();
  if (!measured) {
    return std::nullopt;
  }
  // Only the size decides what is returned, but the origin is stored either way, so a window that
  // was merely scrolled is followed without being reported as resized.
  const bool changed = !(measured->size == window_.size);
  window_ = *measured;
  return changed ? std::optional(window_.size) : std::nullopt;
}

// With the window's top at buffer row 100, display row 1 is buffer row 100 and row 25 is buffer
// row 124.
ConsoleVideo::BufferCell ConsoleVideo::buffer_cell(platform::CellPosition at) const {
  return {static_cast<int16_t>(window_.left + at.column - 1),
          static_cast<int16_t>(window_.top + at.row - 1)};
}

std::optional<platform::CellPosition> ConsoleVideo::cursor() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (output_ == nullptr || GetConsoleScreenBufferInfo(output_, &info) == 0) {
    return std::nullopt;
  }
  // The reverse of `buffer_cell`. A cursor scrolled out of the window has no display position;
  // `position_` then keeps its last value.
  const int row = info.dwCursorPosition.Y - window_.top + 1;
  const int column = info.dwCursorPosition.X - window_.left + 1;
  if (row < 1 || column < 1 || row > window_.size.rows || column > window_.size.columns) {
    return std::nullopt;
  }
  position_ = {static_cast<uint8_t>(row), static_cast<uint8_t>(column)};
  return position_;
}

void ConsoleVideo::set_window(uint8_t /*top*/, uint8_t /*bottom*/) {
  // The console has no scrolling region: the layer above scrolls the text window itself
  // with scroll_up, and teletype output scrolls the whole screen.
  set_cursor({1, 1});
}

void ConsoleVideo::reset_window() {
  set_cursor({1, 1});
}

void ConsoleVideo::put(platform::CellPosition at, uint8_t byte, uint8_t attribute) {
  if (output_ == nullptr) {
    return;
  }
  const BufferCell cell = buffer_cell(at);
  const wchar_t glyph = cp437_to_wide(byte);
  const WORD colour = attribute;
  DWORD written = 0;
  WriteConsoleOutputCharacterW(output_, &glyph, 1, coord(cell.x, cell.y), &written);
  WriteConsoleOutputAttribute(output_, &colour, 1, coord(cell.x, cell.y), &written);
}

void ConsoleVideo::blank(uint8_t row, uint8_t first, uint8_t last, uint8_t attribute) {
  if (output_ == nullptr || last < first) {
    return;
  }
  const BufferCell cell = buffer_cell({row, first});
  // Both ends are filled, so 1 to 80 is 80 cells. The check above keeps this unsigned count from
  // wrapping when `last` is less than `first`.
  const DWORD count = static_cast<DWORD>(last) - first + 1U;
  DWORD written = 0;
  FillConsoleOutputCharacterW(output_, L' ', count, coord(cell.x, cell.y), &written);
  FillConsoleOutputAttribute(output_, attribute, count, coord(cell.x, cell.y), &written);
}

void ConsoleVideo::scroll_up(uint8_t top, uint8_t bottom, uint8_t attribute) {
  if (output_ == nullptr || bottom < top) {
    return;
  }
  const BufferCell first = buffer_cell({top, 1});
  const BufferCell last = buffer_cell({bottom, window_.size.columns});
  SMALL_RECT rows{};
  rows.Left = first.x;
  rows.Top = first.y;
  rows.Right = last.x;
  rows.Bottom = last.y;
  // Rows below the top move up one; what leaves the clip is gone, the freed row is filled.
  SMALL_RECT moved = rows;
  // For rows 5 to 10, rows 6 to 10 are copied to row 5 onwards and row 10 is filled. `rows` is
  // also the clip, so nothing outside the range changes.
  moved.Top = static_cast<int16_t>(first.y + 1);
  CHAR_INFO fill{};
  fill.Char.UnicodeChar = L' ';
  fill.Attributes = attribute;
  // A single row has nothing to move up: `moved` would start below its own bottom edge. Blanking
  // gives the same result as a scroll.
  if (top == bottom) {
    blank(top, 1, window_.size.columns, attribute);
    return;
  }
  ScrollConsoleScreenBufferW(output_, &moved, &rows, coord(first.x, first.y), &fill);
}

void ConsoleVideo::set_cursor(platform::CellPosition at) {
  // Remembered even without a console, and used by `teletype` when the real cursor lies outside
  // the window.
  position_ = at;
  if (output_ == nullptr) {
    return;
  }
  const BufferCell cell = buffer_cell(at);
  SetConsoleCursorPosition(output_, coord(cell.x, cell.y));
}

void ConsoleVideo::bell() {
  if (output_ == nullptr) {
    return;
  }
  // The console rings for a BEL it is written, without moving the cursor.
  DWORD written = 0;
  WriteConsoleW(output_, L"\a", 1, &written, nullptr);
}

void ConsoleVideo::line_feed() {
  // Above the bottom row only `position_` moves, and the column stays, as a line feed implies no
  // carriage return. On the bottom row the text moves instead and the row stays.
  if (position_.row < window_.size.rows) {
    ++position_.row;
    return;
  }
  // The whole screen scrolls, as teletype output did; the new bottom row keeps the
  // attribute of the row above.
  CONSOLE_SCREEN_BUFFER_INFO info{};
  const WORD attribute = GetConsoleScreenBufferInfo(output_, &info) != 0 ? info.wAttributes : 0x07;
  scroll_up(1, window_.size.rows, static_cast<uint8_t>(attribute));
}

void ConsoleVideo::teletype_byte(uint8_t byte) {
  switch (byte) {
    case kBell:
      bell();
      return;
    case kCarriageReturn:
      position_.column = 1;
      return;
    case kLineFeed:
      line_feed();
      return;
    default:
      break;
  }
  // The character only: a teletype write keeps the cell's colour.
  const BufferCell cell = buffer_cell(position_);
  const wchar_t glyph = cp437_to_wide(byte);
  DWORD written = 0;
  WriteConsoleOutputCharacterW(output_, &glyph, 1, coord(cell.x, cell.y), &written);
  // The wrap comes right after the last column is written, not before the next character. On 80
  // columns, 80 characters followed by CR and LF therefore go down two rows.
  if (position_.column < window_.size.columns) {
    ++position_.column;
  } else {
    position_.column = 1;
    line_feed();
  }
}

void ConsoleVideo::teletype(std::string_view bytes) {
  if (output_ == nullptr) {
    return;
  }
  // Starts where the console's cursor really is, since it may have been moved by something other
  // than this class.
  if (const auto at = cursor()) {
    position_ = *at;
  }
  for (const char byte : bytes) {
    teletype_byte(static_cast<uint8_t>(byte));
  }
  set_cursor(position_);
}

}  // namespace netzwach::win32
