#pragma once

#include <optional>

#include "platform/clock.h"

namespace netzwach::posix {

/// A timer on the real-time clock (a timerfd) that a poll watches: it fires at a deadline and
/// also when the clock is set.
class WakeTimer {
 public:
  WakeTimer();
  ~WakeTimer();
  WakeTimer(const WakeTimer&) = delete;
  WakeTimer& operator=(const WakeTimer&) = delete;

  /// Arms the timer for `deadline`; false when there is no timer to arm.
  bool arm(platform::Instant deadline);
  /// The descriptor to poll; -1 without a timer.
  int fd() const { return fd_; }
  /// After the descriptor was readable: true when the clock was set, not the deadline reached.
  bool clock_was_set();

 private:
  int fd_ = -1;
};

}  // namespace netzwach::posix
