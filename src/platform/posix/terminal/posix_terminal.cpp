/*
 * Joins input, modes, video and keyboard into one terminal, and at the end stops the keyboard
 * before it resets and flushes the screen.
 */
#include "platform/posix/terminal/posix_terminal.h"

#include "platform/posix/terminal/crash_guard.h"
#include "platform/posix/terminal/signal_route.h"

namespace netzwach::posix {

PosixTerminal::PosixTerminal(GlyphTable glyphs)
    : modes_(input_.fd()),
      video_(input_, modes_, std::move(glyphs)),
      keyboard_(input_, modes_, video_) {
  crash_guard::arm();
  signal_route::watch_terminal();
}

PosixTerminal::~PosixTerminal() {
  keyboard_.stop();
  video_.reset_window();
  video_.flush();
}

}  // namespace netzwach::posix
