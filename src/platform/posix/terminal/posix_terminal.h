#pragma once

#include "platform/keyboard.h"
#include "platform/posix/terminal/terminal_input.h"
#include "platform/posix/terminal/terminal_keyboard.h"
#include "platform/posix/terminal/terminal_modes.h"
#include "platform/posix/terminal/terminal_video.h"
#include "platform/video.h"

namespace netzwach::posix {

/// The terminal, owned in one place: its input (the controlling terminal, read for the keys
/// and the cursor reports), its modes (restored at one point on every way out), the display
/// and the keyboard over them. Handed back as it was found when it ends.
class PosixTerminal {
 public:
  /// `glyphs`: what each code page 437 byte is shown as.
  explicit PosixTerminal(GlyphTable glyphs);
  ~PosixTerminal();
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  platform::Video& video() { return video_; }
  platform::Keyboard& keyboard() { return keyboard_; }
  const GlyphTable& glyphs() const { return video_.glyphs(); }

 private:
  TerminalInput input_;
  TerminalModes modes_;
  TerminalVideo video_;
  TerminalKeyboard keyboard_;
};

}  // namespace netzwach::posix
