#pragma once

#include <cstdint>

#include "platform/keyboard.h"

namespace netzwach::win32 {

/// How the console's events reach the program. Windows calls the handler on a thread of its
/// own and ends the process when a close, log-off or shutdown handler returns; so the handler
/// hands Ctrl+C and Ctrl+Break on as Break and the others as Finish, wakes the main thread,
/// and for a Finish blocks until the program has ended quietly (or the grace is up). Windows
/// gives the handler no context, so the route is the process's, as a signal handler's is.
namespace ctrl_route {

/// The console event types, in plain numbers (those of the CTRL_*_EVENT constants).
enum class Event : uint32_t { CtrlC = 0, Break = 1, Close = 2, Logoff = 5, Shutdown = 6 };

/// Routes the events to `sink` from now on.
void install(platform::KeySink& sink);
/// Ends the routing: the events act as Windows' defaults again.
void remove();
/// For a command run: Ctrl+C and Ctrl+Break reach every program on the console; the program
/// lets them pass and stays.
void ignore_interrupts();
void restore_interrupts();

/// An event handle that is set when an event was routed, for WaitForMultipleObjects.
void* wake_handle();

struct Drained {
  bool break_request = false;
  bool finish_request = false;
};
/// The events routed since the last drain.
Drained drain();

/// The program has reached its quiet end: a blocked handler may return.
void ended();

/// A request from outside to end quietly that must not block its caller (the service's
/// stop): handed on as Finish now, or as soon as the routing is installed.
void request_finish();

/// What the handler does with `event`; true when it took it. Exposed for the tests, which
/// drive it from a thread of their own as Windows would.
bool handle(Event event, uint32_t grace_milliseconds);

}  // namespace ctrl_route
}  // namespace netzwach::win32
