/*
 * Derives the raw and run modes from the one found at start and switches between them. The found
 * mode goes to the restore point before any switch is made, and without a readable mode the
 * switches do nothing.
 */
#include "platform/posix/terminal/terminal_modes.h"

#include <unistd.h>

#include "platform/posix/retry_on_eintr.h"
#include "platform/posix/terminal/terminal_restore.h"

namespace netzwach::posix {
namespace {

termios raw_of(const termios& saved) {
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  // NOFLSH keeps typed-ahead keys when Ctrl+C raises its signal.
  raw.c_lflag |= ISIG | NOFLSH;
  // Without ICRNL, Enter arrives as a carriage return rather than a newline.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  return raw;
}

termios run_of(const termios& saved) {
  termios run = saved;
  run.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  return run;
}

}  // namespace

TerminalModes::TerminalModes(int fd) : fd_(fd) {
  if (fd_ >= 0 && tcgetattr(fd_, &saved_) == 0) {
    usable_ = true;
    raw_ = raw_of(saved_);
    run_ = run_of(saved_);
    terminal_restore::arm(fd_, saved_);
  }
}

const termios& TerminalModes::settings(Mode mode) const {
  switch (mode) {
    case Mode::Raw:
      return raw_;
    case Mode::Run:
      return run_;
    case Mode::Saved:
      break;
  }
  return saved_;
}

void TerminalModes::enter(Mode mode) {
  if (!usable_ || mode == mode_) {
    return;
  }
  // Drain, not flush: keys typed ahead survive the switch.
  if (retry_on_eintr([&] { return tcsetattr(fd_, TCSADRAIN, &settings(mode)); }) == 0) {
    // Recorded only on success, so a failed switch is tried again by the next enter.
    mode_ = mode;
  }
}

// Skips the comparison that enter makes, because the terminal may no longer be in the mode
// recorded in mode_.
void TerminalModes::reapply() {
  if (usable_) {
    retry_on_eintr([&] { return tcsetattr(fd_, TCSADRAIN, &settings(mode_)); });
  }
}

void TerminalModes::discard_input() {
  if (usable_) {
    tcflush(fd_, TCIFLUSH);
  }
}

}  // namespace netzwach::posix
