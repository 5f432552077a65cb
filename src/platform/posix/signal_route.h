#pragma once

#include "platform/keyboard.h"

namespace netzwach::posix {

/// The signals that stand for keys: SIGINT is Ctrl+Break, SIGTERM and SIGHUP ask the program
/// to end. Their handlers hand the key to the sink and wake a waiting poll through a pipe.
/// Signal handlers can only reach what is global, so the route to the sink is the one piece
/// of global state of the program; it lives in this file alone.
namespace signal_route {

/// Handlers on: keys go to `sink`.
void install(platform::KeySink& sink);
/// For a command run: SIGINT and SIGQUIT ignored, the others still routed.
void ignore_interrupts();
/// Handlers off: every signal has its default action again.
void restore_defaults();
/// The end of the pipe that a poll watches; readable after a routed signal.
int wake_fd();
/// Empties the pipe; returns the key of the last signal in it, if any.
bool drain(platform::Key& last);

}  // namespace signal_route
}  // namespace netzwach::posix
