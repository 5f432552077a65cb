#include "platform/win32/console/console_keyboard.h"

#include <windows.h>

#include <array>

#include "platform/win32/console/console_crash_guard.h"
#include "platform/win32/console/console_keys.h"
#include "platform/win32/console/ctrl_route.h"

namespace netzwach::win32 {
namespace {

using platform::Key;
using platform::Wake;

// Processed input off, so that Ctrl+C is a key; no line editing, no echo; size events on.
constexpr DWORD kRawMode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
constexpr platform::Instant kInstantsPerMillisecond = platform::kInstantsPerSecond / 1000;
// How far the clock may lag behind a timeout that ran out before it counts as set back: the
// grain of the system clock is some 16 ms.
constexpr platform::Instant kClockTolerance = 100 * kInstantsPerMillisecond;

}  // namespace

ConsoleKeyboard::ConsoleKeyboard(void* input, platform::Clock& clock, uint32_t clock_check)
    : input_(input), clock_(clock), clock_check_(clock_check) {
  DWORD mode = 0;
  mode_known_ = input_ != nullptr && GetConsoleMode(input_, &mode) != 0;
  saved_mode_ = mode;
}

ConsoleKeyboard::~ConsoleKeyboard() {
  enter(Mode::Saved);
}

void ConsoleKeyboard::enter(Mode mode) {
  if (!mode_known_ || mode == mode_) {
    return;
  }
  // Armed only while the mode is the program's own, which a crash must not leave behind.
  if (mode == Mode::Raw) {
    console_crash_guard::arm(input_, saved_mode_);
  } else {
    console_crash_guard::disarm();
  }
  SetConsoleMode(input_, mode == Mode::Raw ? kRawMode : saved_mode_);
  mode_ = mode;
}

void ConsoleKeyboard::start(platform::KeySink& sink) {
  sink_ = &sink;
  ctrl_route::install(sink);
  enter(Mode::Raw);
}

void ConsoleKeyboard::stop() {
  enter(Mode::Saved);
  if (sink_ != nullptr) {
    ctrl_route::remove();
    sink_ = nullptr;
  }
}

void ConsoleKeyboard::suspend() {
  // The command gets the console as it was found; Ctrl+C and Ctrl+Break are its alone.
  enter(Mode::Saved);
  ctrl_route::ignore_interrupts();
}

void ConsoleKeyboard::resume() {
  ctrl_route::restore_interrupts();
  // What was typed during the run was meant for the command, and it has ended.
  if (mode_known_) {
    FlushConsoleInputBuffer(input_);
  }
  enter(Mode::Raw);
}

std::vector<Key> ConsoleKeyboard::read_keys() {
  std::vector<Key> keys;
  if (!mode_known_) {
    return keys;
  }
  std::array<INPUT_RECORD, 64> records{};
  for (;;) {
    DWORD waiting = 0;
    if (GetNumberOfConsoleInputEvents(input_, &waiting) == 0 || waiting == 0) {
      return keys;
    }
    DWORD count = 0;
    if (ReadConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &count) ==
        0) {
      return keys;
    }
    for (DWORD index = 0; index < count; ++index) {
      const INPUT_RECORD& record = records[index];
      // A size event needs no key: the display measures its window at every step.
      if (record.EventType != KEY_EVENT) {
        continue;
      }
      const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
      const auto key = key_of({event.bKeyDown != 0, event.wVirtualKeyCode, event.uChar.UnicodeChar,
                               event.dwControlKeyState});
      if (key) {
        keys.push_back(*key);
      }
    }
  }
}

void ConsoleKeyboard::deliver(const std::vector<Key>& keys) {
  if (sink_ == nullptr) {
    return;
  }
  for (const Key key : keys) {
    sink_->on_key(key);
  }
}

void ConsoleKeyboard::collect() {
  deliver(read_keys());
}

Wake ConsoleKeyboard::wait(std::optional<platform::Instant> deadline) {
  std::array<HANDLE, 3> handles{};
  DWORD count = 0;
  const DWORD route = count++;
  handles[route] = ctrl_route::wake_handle();
  DWORD keyboard = MAXDWORD;
  if (mode_known_) {
    keyboard = count++;
    handles[keyboard] = input_;
  }
  DWORD timer = MAXDWORD;
  if (deadline && timer_.arm(*deadline)) {
    timer = count++;
    handles[timer] = timer_.handle();
  }
  for (;;) {
    // The relative timeout runs to the deadline as the clock sees it now, at most the check:
    // a clock set back, which the absolute timer would wait out, shows when it ends.
    const platform::Instant started = clock_.now();
    DWORD timeout = INFINITE;
    if (deadline) {
      if (started >= *deadline) {
        return Wake::Deadline;
      }
      const platform::Instant left =
          (*deadline - started + kInstantsPerMillisecond - 1) / kInstantsPerMillisecond;
      timeout = left < clock_check_ ? static_cast<DWORD>(left) : clock_check_;
    }
    const DWORD woken = WaitForMultipleObjects(count, handles.data(), FALSE, timeout);
    if (woken == WAIT_TIMEOUT) {
      const platform::Instant now = clock_.now();
      if (now >= *deadline) {
        return Wake::Deadline;
      }
      // The whole timeout passed, but the clock shows less: it was set back.
      const platform::Instant waited =
          static_cast<platform::Instant>(timeout) * kInstantsPerMillisecond;
      if (now < started + waited - kClockTolerance) {
        return Wake::ClockSet;
      }
      continue;  // the check's end, or the clock's grain: wait for the rest
    }
    if (woken == WAIT_OBJECT_0 + route) {
      ctrl_route::drain();
      return Wake::Signal;
    }
    if (woken == WAIT_OBJECT_0 + timer) {
      return Wake::Deadline;
    }
    if (woken == WAIT_OBJECT_0 + keyboard) {
      const std::vector<Key> keys = read_keys();
      if (!keys.empty()) {
        deliver(keys);
        return Wake::Key;
      }
      continue;  // only records that are no key: they were read, so the wait blocks again
    }
    return Wake::Signal;  // the wait failed: let the caller look again rather than spin here
  }
}

Key ConsoleKeyboard::wait_for_key() {
  if (finish_seen_) {
    return Key::Finish;
  }
  const Mode before = mode_;
  enter(Mode::Raw);
  Key key = Key::Other;
  std::array<HANDLE, 2> handles{ctrl_route::wake_handle(), input_};
  const DWORD count = mode_known_ ? 2 : 1;
  if (count == 1 && sink_ == nullptr) {
    return key;  // neither a key nor a routed event can come: nothing to wait for
  }
  for (;;) {
    const DWORD woken = WaitForMultipleObjects(count, handles.data(), FALSE, INFINITE);
    const ctrl_route::Drained drained = ctrl_route::drain();
    if (drained.finish_request || drained.break_request) {
      key = drained.finish_request ? Key::Finish : Key::Break;
      break;
    }
    if (woken == WAIT_OBJECT_0 + 1) {
      const std::vector<Key> keys = read_keys();
      if (!keys.empty()) {
        key = keys.front();
        break;
      }
      continue;
    }
    if (woken != WAIT_OBJECT_0) {
      break;
    }
  }
  enter(before);
  return key;
}

void ConsoleKeyboard::discard_typed_keys() {
  if (mode_known_) {
    FlushConsoleInputBuffer(input_);
  }
  // A Ctrl+C that came before is dropped with the keys; a request to end is not.
  finish_seen_ = finish_seen_ || ctrl_route::drain().finish_request;
}

}  // namespace netzwach::win32
