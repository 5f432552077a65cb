#pragma once

#include <termios.h>

namespace netzwach::posix {

/// Puts the terminal back (its saved mode, the whole screen scrolling) when the program dies
/// of a signal it does not handle, then lets the signal take its course.
namespace crash_guard {

/// Arms the guard for the terminal `fd` with the mode it had when it was found.
void arm(int fd, const termios& saved);
/// Puts the terminal back now; safe inside a signal handler.
void restore_terminal();

}  // namespace crash_guard
}  // namespace netzwach::posix
