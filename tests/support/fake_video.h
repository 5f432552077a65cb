#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/video.h"

namespace netzwach::testing {

/// An in-memory screen of code page 437 cells with a scrolling window, a cursor and a
/// teletype that wraps and scrolls like a terminal.
class FakeVideo final : public platform::Video {
 public:
  explicit FakeVideo(uint8_t columns = 80, uint8_t rows = 25);

  platform::ScreenSize size() override { return {columns_, rows_}; }
  std::optional<platform::ScreenSize> resized() override;
  std::optional<platform::CellPosition> cursor() override { return reported_cursor; }
  void set_window(uint8_t top, uint8_t bottom) override;
  void reset_window() override;
  void put(platform::CellPosition at, uint8_t byte, uint8_t attribute) override;
  void blank(uint8_t row, uint8_t first, uint8_t last, uint8_t attribute) override;
  void scroll_up(uint8_t top, uint8_t bottom, uint8_t attribute) override;
  void set_cursor(platform::CellPosition at) override { cursor_ = at; }
  void bell() override { ++bells; }
  void teletype(std::string_view bytes) override;
  void flush() override { ++flushes; }

  /// Row `row` (from 1) as bytes, trailing blanks cut.
  std::string row(uint8_t row) const;
  /// All rows, trailing blanks cut, each ended by a newline.
  std::string to_string() const;
  /// The display takes a new size, as a terminal window does; the cells that still fit keep
  /// their place, the window is the whole screen again.
  void resize(uint8_t columns, uint8_t rows);
  /// Fills every cell with `byte`, as if something else had written the screen.
  void fill(uint8_t byte);
  uint8_t attribute_at(platform::CellPosition at) const;

  platform::CellPosition visible_cursor() const { return cursor_; }
  bool window_is_set() const { return window_set_; }
  uint8_t window_top() const { return top_; }
  uint8_t window_bottom() const { return bottom_; }

  /// What `cursor()` answers; nothing, as a display that cannot tell.
  std::optional<platform::CellPosition> reported_cursor;
  int bells = 0;
  int flushes = 0;
  int scrolls = 0;

 private:
  struct Cell {
    uint8_t byte = ' ';
    uint8_t attribute = 0x07;
  };
  Cell& cell(uint8_t row, uint8_t column);
  const Cell& cell(uint8_t row, uint8_t column) const;
  void scroll(uint8_t top, uint8_t bottom);

  uint8_t columns_;
  uint8_t rows_;
  std::vector<Cell> cells_;
  platform::CellPosition cursor_{};
  bool window_set_ = false;
  uint8_t top_ = 1;
  uint8_t bottom_;
  bool pending_wrap_ = false;
  bool resized_ = false;
};

}  // namespace netzwach::testing
