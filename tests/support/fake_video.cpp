/*
 * Keeps a text screen in memory as a grid of cells with a cursor and a scroll window, so that
 * tests can read back what was drawn. put and blank write cells directly and leave the cursor
 * alone; teletype writes at the cursor, moves it and scrolls the window. Positions count from 1,
 * and cell() checks them for all of these paths.
 */
#include "fake_video.h"

#include <algorithm>
#include <stdexcept>

namespace netzwach::testing {

FakeVideo::FakeVideo(uint8_t columns, uint8_t rows)
    : columns_(columns),
      rows_(rows),
      cells_(static_cast<std::size_t>(columns) * rows),
      bottom_(rows) {}

FakeVideo::Cell& FakeVideo::cell(uint8_t row, uint8_t column) {
  // Without this check, column 0 would quietly reach the last cell of the row above.
  if (row < 1 || row > rows_ || column < 1 || column > columns_) {
    throw std::out_of_range("cell outside the screen");
  }
  return cells_[static_cast<std::size_t>(row - 1) * columns_ + (column - 1)];
}

const FakeVideo::Cell& FakeVideo::cell(uint8_t row, uint8_t column) const {
  // Shares the bounds check with the version above, which changes nothing itself, so the
  // const_cast does no harm.
  return const_cast<FakeVideo*>(this)->cell(row, column);
}

std::optional<platform::ScreenSize> FakeVideo::resized() {
  if (!resized_) {
    return std::nullopt;
  }
  // Each resize is reported once; the next call returns nothing until the size changes again. Two
  // resizes in between count as one, with the latest size.
  resized_ = false;
  return size();
}

void FakeVideo::resize(uint8_t columns, uint8_t rows) {
  std::vector<Cell> cells(static_cast<std::size_t>(columns) * rows);
  for (uint8_t row = 1; row <= std::min(rows, rows_); ++row) {
    for (uint8_t column = 1; column <= std::min(columns, columns_); ++column) {
      // cell() still works with the old size here, so columns_ and rows_ may change only after the
      // copy. The top left part that fits both sizes is kept.
      cells[static_cast<std::size_t>(row - 1) * columns + (column - 1)] = cell(row, column);
    }
  }
  cells_ = std::move(cells);
  columns_ = columns;
  rows_ = rows;
  // Must follow the new rows_, which it takes as the bottom of the window.
  reset_window();
  cursor_ = {std::min(cursor_.row, rows), std::min(cursor_.column, columns)};
  resized_ = true;
}

void FakeVideo::set_window(uint8_t top, uint8_t bottom) {
  window_set_ = true;
  top_ = top;
  bottom_ = bottom;
}

void FakeVideo::reset_window() {
  window_set_ = false;
  top_ = 1;
  bottom_ = rows_;
}

void FakeVideo::put(platform::CellPosition at, uint8_t byte, uint8_t attribute) {
  cell(at.row, at.column) = {byte, attribute};
}

void FakeVideo::blank(uint8_t row, uint8_t first, uint8_t last, uint8_t attribute) {
  for (uint8_t column = first; column <= last; ++column) {
    cell(row, column) = {' ', attribute};
  }
}

void FakeVideo::scroll(uint8_t top, uint8_t bottom) {
  ++scrolls;
  // Goes downward so that each row is read before it is overwritten. For rows 3 to 5, row 4 moves
  // to 3, 5 to 4, and 5 is cleared; with top equal to bottom, the row is just cleared.
  for (uint8_t row = top; row < bottom; ++row) {
    for (uint8_t column = 1; column <= columns_; ++column) {
      cell(row, column) = cell(static_cast<uint8_t>(row + 1), column);
    }
  }
  for (uint8_t column = 1; column <= columns_; ++column) {
    cell(bottom, column) = {};
  }
}

void FakeVideo::scroll_up(uint8_t top, uint8_t bottom, uint8_t /*attribute*/) {
  scroll(top, bottom);
}

void FakeVideo::teletype(std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == '\r') {
      cursor_.column = 1;
      pending_wrap_ = false;
    } else if (byte == '\n') {
      pending_wrap_ = false;
      // Only the window's bottom row scrolls. Below the window the cursor moves down and stops at
      // the last row. The column stays, as a line feed alone does not return it.
      if (cursor_.row == bottom_) {
        scroll(top_, bottom_);
      } else if (cursor_.row < rows_) {
        ++cursor_.row;
      }
    } else if (byte == 0x07) {
      ++bells;
    } else {
      // The wrap waits for the next character. A full row of 80 followed by "\r\n" therefore moves
      // down one row, not two, because '\r' cancels the wrap.
      if (pending_wrap_) {
        pending_wrap_ = false;
        cursor_.column = 1;
        if (cursor_.row == bottom_) {
          scroll(top_, bottom_);
        } else if (cursor_.row < rows_) {
          ++cursor_.row;
        }
      }
      cell(cursor_.row, cursor_.column) = {byte, 0x07};
      if (cursor_.column == columns_) {
        pending_wrap_ = true;
      } else {
        ++cursor_.column;
      }
    }
  }
}

std::string FakeVideo::row(uint8_t row) const {
  std::string text;
  for (uint8_t column = 1; column <= columns_; ++column) {
    text.push_back(static_cast<char>(cell(row, column).byte));
  }
  // In a blank row nothing is found, and npos + 1 is 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string FakeVideo::to_string() const {
  std::string text;
  for (uint8_t r = 1; r <= rows_; ++r) {
    text += row(r);
    text.push_back('\n');
  }
  return text;
}

void FakeVideo::fill(uint8_t byte) {
  // Attributes and cursor stay, so a test can tell which cells are written later.
  for (Cell& each : cells_) {
    each.byte = byte;
  }
}

uint8_t FakeVideo::attribute_at(platform::CellPosition at) const {
  return cell(at.row, at.column).attribute;
}

}  // namespace netzwach::testing
