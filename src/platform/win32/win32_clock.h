#pragma once

#include <windows.h>

#include "platform/clock.h"

namespace netzwach::win32 {

/// The Windows clock in local time: the date and the time of day are two requests of their own,
/// as on DOS; a past instant is turned into local time by the rules of its own year.
class Win32Clock final : public platform::Clock {
 public:
  platform::Date date() override;
  platform::TimeOfDay time() override;
  platform::Instant now() override;
  platform::LocalMoment local(platform::Instant at) override;
};

/// FILETIME ticks (100 ns since 1601) as an instant, and back.
platform::Instant instant_from_file_time(uint64_t ticks);
uint64_t file_time_from_instant(platform::Instant at);
/// An instant as the date and time of SYSTEMTIME (both in UTC, or both local), and back.
SYSTEMTIME system_time_from_instant(platform::Instant at);
platform::Instant instant_from_system_time(const SYSTEMTIME& time);

}  // namespace netzwach::win32
