#pragma once

#include <optional>
#include <vector>

#include "platform/keyboard.h"
#include "platform/posix/key_parser.h"
#include "platform/posix/terminal_display.h"
#include "platform/posix/terminal_modes.h"
#include "platform/posix/wake_timer.h"
#include "platform/video.h"

namespace netzwach::posix {

/// The terminal as display and keyboard. The keyboard is the controlling terminal, wherever
/// standard input points; the display is standard output when that is a terminal, else the
/// controlling terminal. Its parts: the modes (restored at one point on every way out), the
/// screen output, the key parser and the size.
///
/// Waiting: one poll on the keyboard, the signal pipe and a timer on the real-time clock
/// armed for the deadline, which also wakes when the clock is set.
class PosixTerminal final : public platform::Video, public platform::Keyboard {
 public:
  /// `glyphs`: what each code page 437 byte is shown as.
  explicit PosixTerminal(GlyphTable glyphs);
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  platform::ScreenSize size() override;
  std::optional<platform::ScreenSize> resized() override;
  const GlyphTable& glyphs() const { return display_.glyphs(); }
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
  void collect() override;
  platform::Wake wait(std::optional<platform::Instant> deadline) override;
  platform::Key wait_for_key() override;
  void discard_typed_keys() override;

 private:
  /// Sets the terminal up again after the program was stopped and continued.
  void take_continue();
  void measured(platform::ScreenSize size);
  /// Reads what the keyboard has, without waiting, and parses it.
  std::vector<platform::Key> read_keys();
  void deliver(const std::vector<platform::Key>& keys);

  int keyboard_fd_;
  bool keyboard_alive_;
  bool display_is_stdout_;
  int display_fd_;
  TerminalModes modes_;
  TerminalDisplay display_;
  KeyParser parser_;
  WakeTimer timer_;

  platform::ScreenSize size_{};
  TerminalModes::Mode mode_before_run_ = TerminalModes::Mode::Saved;
  platform::KeySink* sink_ = nullptr;
  std::vector<platform::Key> typed_;  // keys that came while a cursor report was awaited
  bool cursor_reports_ = true;        // off after the terminal once failed to answer
  bool finish_seen_ = false;          // a request to end came while keys were dropped
};

}  // namespace netzwach::posix
