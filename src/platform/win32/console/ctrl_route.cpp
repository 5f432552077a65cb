#include "platform/win32/console/ctrl_route.h"

#include <windows.h>

#include <atomic>

namespace netzwach::win32::ctrl_route {
namespace {

// Windows gives a closing console five seconds and a log-off or shutdown not much more;
// the handler must return within them or the process is ended mid-step.
constexpr uint32_t kFinishGraceMilliseconds = 4500;

std::atomic<platform::KeySink*> routed_sink{nullptr};
std::atomic<bool> interrupts_ignored{false};
std::atomic<bool> break_pending{false};
std::atomic<bool> finish_pending{false};

HANDLE wake_event() {
  // Auto-reset: a wait that was woken does not wake again for the same event.
  static const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  return event;
}

HANDLE ended_event() {
  static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

BOOL WINAPI console_handler(DWORD type) {
  return handle(static_cast<Event>(type), kFinishGraceMilliseconds) ? TRUE : FALSE;
}

}  // namespace

bool handle(Event event, uint32_t grace_milliseconds) {
  platform::KeySink* const sink = routed_sink.load();
  if (sink == nullptr) {
    return false;
  }
  switch (event) {
    case Event::CtrlC:
    case Event::Break:
      if (!interrupts_ignored.load()) {
        break_pending.store(true);
        sink->on_key(platform::Key::Break);
        SetEvent(wake_event());
      }
      return true;
    case Event::Close:
    case Event::Logoff:
    case Event::Shutdown:
      finish_pending.store(true);
      sink->on_key(platform::Key::Finish);
      SetEvent(wake_event());
      WaitForSingleObject(ended_event(), grace_milliseconds);
      return true;
  }
  return false;
}

void install(platform::KeySink& sink) {
  wake_event();
  ended_event();
  routed_sink.store(&sink);
  SetConsoleCtrlHandler(console_handler, TRUE);
  // A stop that came while the program was starting is not lost.
  if (finish_pending.load()) {
    sink.on_key(platform::Key::Finish);
    SetEvent(wake_event());
  }
}

void remove() {
  SetConsoleCtrlHandler(console_handler, FALSE);
  routed_sink.store(nullptr);
}

void ignore_interrupts() {
  interrupts_ignored.store(true);
}

void restore_interrupts() {
  interrupts_ignored.store(false);
}

void* wake_handle() {
  return wake_event();
}

Drained drain() {
  Drained drained;
  drained.break_request = break_pending.exchange(false);
  drained.finish_request = finish_pending.exchange(false);
  return drained;
}

void ended() {
  SetEvent(ended_event());
}

void request_finish() {
  finish_pending.store(true);
  platform::KeySink* const sink = routed_sink.load();
  if (sink != nullptr) {
    sink->on_key(platform::Key::Finish);
  }
  SetEvent(wake_event());
}

}  // namespace netzwach::win32::ctrl_route
