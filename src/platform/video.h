#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace netzwach::platform {

/// A cell position on the screen, row and column counted from 1.
struct CellPosition {
  uint8_t row = 1;
  uint8_t column = 1;
  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

struct ScreenSize {
  uint8_t columns = 80;
  uint8_t rows = 25;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

/// The text display: a grid of cells holding code page 437 bytes.
class Video {
 public:
  virtual ~Video() = default;
  /// Columns and rows of the display (80x25 when it cannot tell).
  virtual ScreenSize size() = 0;
  /// The new size, once, when the display changed its size since it was last measured.
  virtual std::optional<ScreenSize> resized() = 0;
  /// Where the display's cursor stands now, when the display can tell.
  virtual std::optional<CellPosition> cursor() = 0;
  /// Rows `top` to `bottom` become the scrolling window; the cursor goes home.
  virtual void set_window(uint8_t top, uint8_t bottom) = 0;
  /// The whole screen scrolls again; the cursor goes home.
  virtual void reset_window() = 0;
  /// Puts one byte with its attribute into the cell at `at`.
  virtual void put(CellPosition at, uint8_t byte, uint8_t attribute) = 0;
  /// Blanks columns `first` to `last` of `row` with `attribute`.
  virtual void blank(uint8_t row, uint8_t first, uint8_t last, uint8_t attribute) = 0;
  /// Scrolls rows `top` to `bottom` up by one; the new bottom row is blank.
  virtual void scroll_up(uint8_t top, uint8_t bottom, uint8_t attribute) = 0;
  /// Puts the visible cursor at `at`.
  virtual void set_cursor(CellPosition at) = 0;
  /// Rings the bell.
  virtual void bell() = 0;
  /// Teletype output from the cursor: CR, LF and BEL act, rows wrap, the whole screen scrolls.
  virtual void teletype(std::string_view bytes) = 0;
  /// Sends what was written so far to the display.
  virtual void flush() = 0;
};

}  // namespace netzwach::platform
