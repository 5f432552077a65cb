#pragma once

#include "platform/clock.h"

namespace netzwach::posix {

/// The real-time clock now: the one place it is read, for the clock and for the timeouts
/// that wait for a moment of it.
platform::Instant realtime_now();

/// The real-time clock in the local time of `TZ`.
class PosixClock final : public platform::Clock {
 public:
  platform::Date date() override;
  platform::TimeOfDay time() override;
  platform::Instant now() override;
  platform::LocalMoment local(platform::Instant at) override;
};

}  // namespace netzwach::posix
