#pragma once

#include <string>

namespace netzwach::posix {

/// The control sequences the display needs, from the terminal's terminfo entry where it has
/// one, else those of an ANSI terminal.
struct TerminalStrings {
  /// Cursor to row and column, counted from 1.
  std::string move(int row, int column) const;
  /// Scroll region rows `top` to `bottom`, counted from 1.
  std::string region(int top, int bottom) const;

  std::string save_cursor = "\0337";
  std::string restore_cursor = "\0338";
  std::string erase_to_end = "\033[K";
  std::string scroll_forward = "\n";
  std::string reset_attributes = "\033[0m";
  std::string bell = "\a";
  std::string cursor_position_request = "\033[6n";

  bool from_terminfo = false;
  std::string move_template;
  std::string region_template;
};

/// Looks up the entry for `$TERM` on the terminal `fd`.
TerminalStrings load_terminal_strings(int fd);

}  // namespace netzwach::posix
