#include "platform/posix/terminal/terminal_keyboard.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/posix/posix_clock.h"
#include "platform/posix/terminal/signal_route.h"

namespace netzwach::posix {
namespace {

using platform::Key;
using platform::Wake;
using Mode = TerminalModes::Mode;

// Without a timer the wait is a poll timeout, capped so that a set clock is seen soon.
constexpr int64_t kPollCapMs = 1000;
constexpr platform::Instant kInstantsPerMs = platform::kInstantsPerSecond / 1000;

}  // namespace

void TerminalKeyboard::start(platform::KeySink& sink) {
  sink_ = &sink;
  signal_route::install(sink);
  modes_.enter(Mode::Raw);
}

void TerminalKeyboard::stop() {
  video_.flush();
  modes_.enter(Mode::Saved);
  if (sink_ != nullptr) {
    signal_route::restore_defaults();
    sink_ = nullptr;
  }
}

void TerminalKeyboard::suspend() {
  video_.flush();
  mode_before_run_ = modes_.mode();
  modes_.enter(Mode::Run);
  signal_route::ignore_interrupts();
}

void TerminalKeyboard::resume() {
  signal_route::restore_interrupts();
  // What was typed during the run was meant for the command, and it has ended.
  modes_.discard_input();
  modes_.enter(mode_before_run_);
  // The other program moved the cursor; the next move must be sent whatever it repeats.
  video_.forget_cursor();
}

void TerminalKeyboard::deliver(const std::vector<Key>& keys) {
  if (sink_ == nullptr) {
    return;
  }
  for (const Key key : keys) {
    sink_->on_key(key);
  }
}

bool TerminalKeyboard::deliver_kept() {
  const std::vector<Key> kept = input_.take_kept();
  deliver(kept);
  return !kept.empty();
}

void TerminalKeyboard::collect() {
  if (sink_ == nullptr) {
    return;
  }
  deliver_kept();
  deliver(input_.read_available().keys);
}

Wake TerminalKeyboard::wait(std::optional<platform::Instant> deadline) {
  video_.flush();
  if (sink_ != nullptr && deliver_kept()) {
    return Wake::Key;
  }
  pollfd watched[3];
  nfds_t count = 0;
  const nfds_t signals = count++;
  watched[signals] = {signal_route::wake_fd(), POLLIN, 0};
  nfds_t keyboard = 3;
  if (input_.alive() && sink_ != nullptr) {
    keyboard = count++;
    watched[keyboard] = {input_.fd(), POLLIN, 0};
  }
  nfds_t timer = 3;
  int timeout_ms = -1;
  if (deadline) {
    if (timer_.arm(*deadline)) {
      timer = count++;
      watched[timer] = {timer_.fd(), POLLIN, 0};
    } else {
      const platform::Instant left = *deadline - realtime_now();
      if (left <= 0) {
        return Wake::Deadline;
      }
      timeout_ms =
          static_cast<int>(std::min((left + kInstantsPerMs - 1) / kInstantsPerMs, kPollCapMs));
    }
  }
  const int ready = poll(watched, count, timeout_ms);
  if (ready < 0 || (ready > 0 && watched[signals].revents != 0)) {
    signal_route::drain();
    video_.flush();
    return Wake::Signal;
  }
  if (ready == 0) {
    return Wake::Deadline;
  }
  if (keyboard < count && watched[keyboard].revents != 0) {
    deliver(input_.read_available().keys);
    return Wake::Key;
  }
  if (timer < count && watched[timer].revents != 0 && timer_.clock_was_set()) {
    return Wake::ClockSet;
  }
  return Wake::Deadline;
}

Key TerminalKeyboard::wait_for_key() {
  video_.flush();
  if (finish_seen_) {
    return Key::Finish;
  }
  const Mode before = modes_.mode();
  modes_.enter(Mode::Raw);
  Key key = Key::Other;
  for (;;) {
    pollfd watched[2] = {{signal_route::wake_fd(), POLLIN, 0}, {input_.fd(), POLLIN, 0}};
    const nfds_t count = input_.alive() ? 2 : 1;
    if (count == 1 && sink_ == nullptr) {
      break;  // neither a key nor a routed signal can come: nothing to wait for
    }
    const int ready = poll(watched, count, -1);
    if (ready < 0 && errno != EINTR) {
      break;
    }
    const signal_route::Drained drained = signal_route::drain();
    video_.flush();
    if (drained.finish_request || drained.break_request) {
      key = drained.finish_request ? Key::Finish : Key::Break;
      break;
    }
    if (count == 2 && watched[1].revents != 0) {
      if (const std::vector<Key> keys = input_.read_available().keys; !keys.empty()) {
        key = keys.front();
        break;
      }
    }
  }
  modes_.enter(before);
  return key;
}

void TerminalKeyboard::discard_typed_keys() {
  input_.drop_kept();
  modes_.discard_input();
  // A Ctrl+C that came before is dropped with the keys; a request to end is not.
  finish_seen_ = finish_seen_ || signal_route::drain().finish_request;
}

}  // namespace netzwach::posix
