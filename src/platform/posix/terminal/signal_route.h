#pragma once

#include "platform/keyboard.h"

namespace netzwach::posix {

/// The signals the program takes: SIGINT is Ctrl+Break, SIGTERM and SIGHUP (unless ignored at
/// start, as under nohup) ask the program to end; SIGTSTP stops it with the terminal put back,
/// SIGCONT and SIGWINCH ask the terminal to be set up again or measured again. Their handlers set
/// flags and wake a waiting poll through a pipe. Signal handlers can only reach what is global, so
/// the route is global state; it lives in this file alone (beside the terminal's restore point).
namespace signal_route {

/// What the signals that came since the last drain asked for.
struct Drained {
  bool any = false;
  bool break_request = false;
  bool finish_request = false;
};

/// Stop, continue and resize handled from now on.
void watch_terminal();
/// Handlers on: keys go to `sink`.
void install(platform::KeySink& sink);
/// For a command run: SIGINT and SIGQUIT ignored, the others still routed.
void ignore_interrupts();
/// After a command run: SIGINT and SIGQUIT as they were before `ignore_interrupts`.
void restore_interrupts();
/// The key signals back to their default actions.
void restore_defaults();
/// The end of the pipe that a poll watches; readable after a routed signal.
int wake_fd();
/// Empties the pipe.
Drained drain();
/// True once after the program was continued (SIGCONT).
bool take_continued();
/// True once after the terminal's size changed (SIGWINCH).
bool take_resized();

}  // namespace signal_route
}  // namespace netzwach::posix
