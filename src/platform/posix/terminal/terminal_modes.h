#pragma once

#include <termios.h>

#include <cstdint>

namespace netzwach::posix {

/// The modes the keyboard's terminal is put in. The mode found at start is saved and handed to
/// the restore point, so that every way out puts it back.
class TerminalModes {
 public:
  enum class Mode : uint8_t {
    Saved,  ///< as found at start
    Raw,    ///< keys one by one, no echo, Ctrl+S and Ctrl+P as bytes, only Ctrl+C a signal
    Run,    ///< for a command run: as found, but no echo, so typed keys stay off the screen
  };

  /// Saves the mode of the terminal `fd` (none: nothing to save, every switch does nothing).
  explicit TerminalModes(int fd);

  bool usable() const { return usable_; }
  Mode mode() const { return mode_; }
  /// Switches to `mode`, letting pending output drain first and keeping typed-ahead keys.
  void enter(Mode mode);
  /// Sets the current mode again, after someone else may have changed it (a stop, say).
  void reapply();
  /// Drops what was typed and not yet read.
  void discard_input();

 private:
  const termios& settings(Mode mode) const;

  int fd_ = -1;
  bool usable_ = false;
  Mode mode_ = Mode::Saved;
  termios saved_{};
  termios raw_{};
  termios run_{};
};

}  // namespace netzwach::posix
