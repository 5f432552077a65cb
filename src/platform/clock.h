#pragma once

#include <cstdint>

namespace netzwach::platform {

/// A calendar date as the system clock gives it.
struct Date {
  uint16_t year = 1980;
  uint8_t month = 1;
  uint8_t day = 1;
  friend bool operator==(const Date&, const Date&) = default;
};

/// A time of day as the system clock gives it; hundredths are truncated, never rounded.
struct TimeOfDay {
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint8_t hundredths = 0;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

/// A point on the real-time clock: microseconds since 1970-01-01 00:00 UTC. Microseconds keep
/// the hundredths exact and reach far beyond the year 9999 (nanoseconds would end in 2262).
using Instant = int64_t;
inline constexpr Instant kInstantsPerSecond = 1'000'000;

/// Local date, time and offset from UTC at one instant.
struct LocalMoment {
  Date date;
  TimeOfDay time;
  int32_t utc_offset_seconds = 0;
};

/// The system clock in local time.
class Clock {
 public:
  virtual ~Clock() = default;
  /// The local date now: one request of its own.
  virtual Date date() = 0;
  /// The local time of day now: one request of its own.
  virtual TimeOfDay time() = 0;
  /// The real-time clock now.
  virtual Instant now() = 0;
  /// Local date, time and UTC offset at `at`.
  virtual LocalMoment local(Instant at) = 0;
};

}  // namespace netzwach::platform
