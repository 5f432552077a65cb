#pragma once

#include <termios.h>

#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/posix/cp437_glyphs.h"
#include "platform/posix/terminal_strings.h"
#include "platform/video.h"

namespace netzwach::posix {

/// The terminal as display and keyboard. The keyboard is the controlling terminal, wherever
/// standard input points; the display is standard output when that is a terminal, else the
/// controlling terminal. The mode found at start is saved here and put back on every way out.
///
/// Waiting: one poll on the keyboard, the signal pipe and a timerfd on the real-time clock
/// armed for the deadline, which also wakes when the clock is set.
class PosixTerminal final : public platform::Video, public platform::Keyboard {
 public:
  PosixTerminal();
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  platform::ScreenSize size() override;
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

  void start(platform::KeySink& sink) override;
  void stop() override;
  void suspend() override;
  void resume() override;
  platform::Wake wait(std::optional<platform::Instant> deadline) override;
  platform::Key wait_for_key() override;
  void discard_typed_keys() override;

 private:
  void enter_raw_mode();
  void leave_raw_mode();
  void move_to(platform::CellPosition at);
  void emit(std::string_view bytes) { output_ += bytes; }
  bool arm_timer(platform::Instant deadline);
  /// Reads what the keyboard has; returns the keys in it (a late cursor report dropped).
  std::string read_typed();
  platform::Key deliver(std::string_view keys);
  static platform::Key key_of(char byte);

  int keyboard_fd_ = -1;
  int display_fd_ = -1;
  bool keyboard_alive_ = false;
  bool display_is_stdout_ = false;
  termios saved_mode_{};
  bool have_saved_mode_ = false;
  bool raw_ = false;
  bool raw_before_run_ = false;  // the mode to take up again after a command run
  bool window_set_ = false;
  uint8_t window_top_ = 0;
  uint8_t window_bottom_ = 0;
  bool attributes_reset_ = false;

  TerminalStrings strings_;
  GlyphTable glyphs_;
  platform::ScreenSize size_{};
  std::string output_;
  std::optional<platform::CellPosition> cursor_;

  platform::KeySink* sink_ = nullptr;
  std::string typed_;           // keys that came while a cursor report was awaited
  bool cursor_reports_ = true;  // off after the terminal once failed to answer
  std::string late_report_;     // the start of what may be a late cursor report
  bool late_report_possible_ = false;
  int timer_fd_ = -1;
};

}  // namespace netzwach::posix
