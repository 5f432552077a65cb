#pragma once

namespace netzwach::posix {

/// Puts the terminal back when the program dies of a signal it does not take as a key (the
/// crash signals, SIGQUIT, and SIGINT, SIGTERM and SIGHUP before the keyboard is taken over)
/// or through std::terminate, then lets the signal take its course.
namespace crash_guard {

/// Arms the guard. A signal that was ignored when the program started stays ignored.
void arm();

}  // namespace crash_guard
}  // namespace netzwach::posix
