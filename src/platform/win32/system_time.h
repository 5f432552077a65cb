#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/clock.h"

namespace netzwach::win32 {

/// FILETIME ticks (100 ns since 1601) as an instant, and back.
platform::Instant instant_from_file_time(uint64_t ticks);
uint64_t file_time_from_instant(platform::Instant at);
/// The ticks that a FILETIME holds in its two halves.
uint64_t ticks_of(const FILETIME& time);
/// An instant as the date and time of SYSTEMTIME (both in UTC, or both local), and back.
SYSTEMTIME system_time_from_instant(platform::Instant at);
platform::Instant instant_from_system_time(const SYSTEMTIME& time);

}  // namespace netzwach::win32
