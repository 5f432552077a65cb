#pragma once

#include <optional>

#include "platform/video.h"

namespace netzwach::win32 {

/// The console's visible window (not its buffer of thousands of rows) as the display. Cells
/// are written straight into the screen buffer, code page 437 bytes as the PC showed them;
/// the text window is kept here and scrolled with ScrollConsoleScreenBufferW. Without a
/// console, every call does nothing and the size is 80x25.
class ConsoleVideo final : public platform::Video {
 public:
  /// `output`: the console's screen buffer (CONOUT$), or null when there is none.
  explicit ConsoleVideo(void* output);

  platform::ScreenSize size() override;
  std::optional<platform::ScreenSize> resized() override;
  std::optional<platform::CellPosition> cursor() override;
  void set_window(uint8_t top, uint8_t bottom) override;
  void reset_window() override;
  void put(platform::CellPosition at, uint8_t byte, uint8_t attribute) override;
  void blank(uint8_t row, uint8_t first, uint8_t last, uint8_t attribute) override;
  void scroll_up(uint8_t top, uint8_t bottom, uint8_t attribute) override;
  void set_cursor(platform::CellPosition at) override;
  void bell() override;
  void teletype(std::string_view bytes) override;
  void flush() override {}

 private:
  struct Window {
    int16_t left = 0;
    int16_t top = 0;
    platform::ScreenSize size;
  };
  /// The visible window as the console reports it now.
  std::optional<Window> measure() const;
  /// A cell of the display as a position in the screen buffer.
  struct BufferCell {
    int16_t x;
    int16_t y;
  };
  BufferCell buffer_cell(platform::CellPosition at) const;
  void teletype_byte(uint8_t byte);
  void line_feed();

  void* output_;
  Window window_;
  platform::CellPosition position_;
};

}  // namespace netzwach::win32
