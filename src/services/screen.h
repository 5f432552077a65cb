#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/printer.h"
#include "platform/std_handles.h"
#include "platform/video.h"
#include "services/text.h"

namespace netzwach {

/// The text screen as the program sees it: W columns, H rows, a text window of rows 1 to H-1
/// that scrolls, a bottom row that is never written or scrolled, and an output position whose
/// column may stand at W+1 (the row is full; the next printable byte starts a new line).
/// With standard output redirected the bytes go to standard output instead, CR LF for each
/// line end, counted by a column of their own and never wrapped, written a line at a time.
/// When the display changes its size, W and H follow it and writing goes on at the bottom
/// row of the new text window.
class Screen {
 public:
  static constexpr uint8_t kTextAttribute = 0x07;
  static constexpr uint8_t kBlankAttribute = 0x07;

  Screen(platform::Video& video, platform::StdHandles& std_handles, platform::Printer& printer);

  /// Takes size and cursor from the display and sets the text window.
  void start_up_display();
  /// Notes whether standard output and input are redirected.
  void detect_redirection();

  /// Blanks all rows and puts the output position at row 1, column 1.
  void clear();
  /// Writes `text` as one line, starting a new line first when it does not fit the row.
  void write_line(const Text& text);
  /// Character output of one byte, with its console meaning for the control bytes.
  void put_char(uint8_t byte);
  /// Writes bytes as the teletype does, to standard output or over the whole screen.
  void write_direct(std::string_view bytes);

  /// Switches the printer copy of every written byte.
  void toggle_printer_echo() { printer_echo_ = !printer_echo_; }
  /// Hands the display over to another program: whole screen, cursor at the output position.
  void hand_over_display();
  /// Takes the display back after another program may have written on it: the output
  /// position from the display's cursor (kept as it was when `written_on` is false: the
  /// program is known to have written nothing), the text window again, and a line end first
  /// when that position lies on the bottom row.
  void take_back_display(bool written_on);

  platform::CellPosition position() const { return position_; }
  bool output_redirected() const { return output_redirected_; }
  bool input_redirected() const { return input_redirected_; }

 private:
  void new_line();
  void follow_resize();
  void put_byte(uint8_t byte);
  void put_on_screen(uint8_t byte);
  void flush_redirected();
  void put_redirected(uint8_t byte);
  void echo_to_printer(uint8_t byte);
  void show_cursor();
  platform::CellPosition display_cursor() const;
  uint8_t window_bottom() const { return static_cast<uint8_t>(rows_ - 1); }

  platform::Video& video_;
  platform::StdHandles& std_handles_;
  platform::Printer& printer_;
  uint8_t columns_ = 80;
  uint8_t rows_ = 25;
  platform::CellPosition position_{};
  bool output_redirected_ = false;
  bool input_redirected_ = false;
  uint8_t redirected_column_ = 1;
  bool printer_echo_ = false;
  bool display_started_ = false;
  bool direct_output_started_ = false;
  bool printer_open_ = false;
  std::string redirected_line_;  // redirected bytes not yet written
  uint8_t printer_column_ = 0;
};

}  // namespace netzwach
