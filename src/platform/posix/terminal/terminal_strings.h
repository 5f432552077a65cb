#pragma once

#include <string>

namespace netzwach::posix {

/// The control sequences the display needs, from the terminal's terminfo entry where it has
/// one, else those of an ANSI terminal. Each comes ready to write: terminfo's padding (the
/// "$<5>" of a vt100) already turned into what tputs makes of it.
class TerminalStrings {
 public:
  /// Looks up the entry for `$TERM` on the terminal `fd`; -1: the ANSI sequences.
  static TerminalStrings load(int fd);

  /// Cursor to row and column, counted from 1.
  std::string move(int row, int column) const;
  /// Scroll region rows `top` to `bottom`, counted from 1.
  std::string region(int top, int bottom) const;
  std::string save_cursor() const { return padded(save_cursor_); }
  std::string restore_cursor() const { return padded(restore_cursor_); }
  std::string erase_to_end() const { return padded(erase_to_end_); }
  /// A line feed that scrolls the region when the cursor stands on its last row.
  std::string scroll_forward() const { return padded(scroll_forward_); }
  std::string reset_attributes() const { return padded(reset_attributes_); }
  std::string bell() const { return padded(bell_); }
  /// Asks for a cursor position report; not a terminfo string, every terminal we meet has it.
  static std::string cursor_position_request() { return "\033[6n"; }

 private:
  std::string padded(const std::string& sequence) const;

  bool from_terminfo_ = false;
  std::string move_template_;
  std::string region_template_;
  std::string save_cursor_ = "\0337";
  std::string restore_cursor_ = "\0338";
  std::string erase_to_end_ = "\033[K";
  std::string scroll_forward_ = "\n";
  std::string reset_attributes_ = "\033[0m";
  std::string bell_ = "\a";
};

}  // namespace netzwach::posix
