#pragma once

#include <optional>

#include "platform/clock.h"

namespace netzwach::win32 {

/// A waitable timer on the real-time clock with an absolute due time: it is signalled when
/// the clock reaches the deadline, also when the clock is set forward past it.
class WaitTimer {
 public:
  WaitTimer();
  ~WaitTimer();
  WaitTimer(const WaitTimer&) = delete;
  WaitTimer& operator=(const WaitTimer&) = delete;

  /// Arms the timer for `deadline`; false when it cannot be.
  bool arm(platform::Instant deadline);
  /// The handle to wait on, null when there is no timer.
  void* handle() const { return handle_; }

 private:
  void* handle_;
};

}  // namespace netzwach::win32
