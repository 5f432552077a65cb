#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/cp437_glyphs.h"
#include "platform/posix/terminal/terminal_strings.h"
#include "platform/video.h"

namespace netzwach::posix {

/// The screen output: cells, cursor and scroll region turned into the terminal's sequences
/// and the locale's characters, gathered and written in one piece at each flush. It keeps
/// where the terminal's cursor stands, so that a move is sent only when needed.
class TerminalDisplay {
 public:
  /// Writes to `fd` (-1: nowhere) with the sequences of `strings` and the bytes of `glyphs`.
  TerminalDisplay(int fd, TerminalStrings strings, GlyphTable glyphs);

  void set_columns(uint8_t columns) { columns_ = columns; }
  /// What each code page 437 byte is sent as.
  const GlyphTable& glyphs() const { return glyphs_; }
  /// The bytes that give the whole screen of `rows` back to scrolling, cursor kept.
  std::string region_reset(uint8_t rows) const;

  void set_window(uint8_t top, uint8_t bottom);
  void reset_window(uint8_t rows);
  void put(platform::CellPosition at, uint8_t byte);
  void blank(uint8_t row, uint8_t first, uint8_t last);
  void scroll_up(uint8_t top, uint8_t bottom);
  void set_cursor(platform::CellPosition at);
  void bell() { emit(strings_.bell()); }
  void teletype(std::string_view bytes);
  void cursor_query() { emit(TerminalStrings::cursor_position_request()); }
  /// Someone else wrote on the terminal: the next move is sent whatever it repeats.
  void forget_cursor() { cursor_.reset(); }
  /// The terminal may have been reset meanwhile (a stop): scroll region and cursor again.
  void restate();
  /// Writes what was gathered. What the terminal does not take is dropped.
  void flush();

 private:
  void emit(std::string_view bytes) { output_ += bytes; }
  void move_to(platform::CellPosition at);

  int fd_;
  TerminalStrings strings_;
  GlyphTable glyphs_;
  uint8_t columns_ = 80;
  std::string output_;
  std::optional<platform::CellPosition> cursor_;
  platform::CellPosition visible_cursor_{};
  bool window_set_ = false;
  uint8_t window_top_ = 0;
  uint8_t window_bottom_ = 0;
  bool attributes_reset_ = false;
};

}  // namespace netzwach::posix
