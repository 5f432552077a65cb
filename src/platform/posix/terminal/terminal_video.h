#pragma once

#include <optional>

#include "platform/posix/terminal/terminal_display.h"
#include "platform/posix/terminal/terminal_input.h"
#include "platform/posix/terminal/terminal_modes.h"
#include "platform/video.h"

namespace netzwach::posix {

/// The terminal as the display: standard output when that is a terminal, else the controlling
/// terminal. The cursor is asked of the terminal itself, its report read from the keyboard's
/// input.
class TerminalVideo final : public platform::Video {
 public:
  /// `glyphs`: what each code page 437 byte is shown as.
  TerminalVideo(TerminalInput& input, TerminalModes& modes, GlyphTable glyphs);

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
  void flush() override;

  /// Another program wrote on the terminal: the next move is sent whatever it repeats.
  void forget_cursor() { display_.forget_cursor(); }
  const GlyphTable& glyphs() const { return display_.glyphs(); }

 private:
  /// Sets the terminal up again after the program was stopped and continued.
  void take_continue();
  void measured(platform::ScreenSize size);

  TerminalInput& input_;
  TerminalModes& modes_;
  bool display_is_stdout_;
  int display_fd_;
  TerminalDisplay display_;
  platform::ScreenSize size_{};
  bool cursor_reports_ = true;  // off after the terminal once failed to answer
};

}  // namespace netzwach::posix
