#include "platform/win32/win32_clock.h"

#include <windows.h>

#include "platform/win32/win32_zone_rules.h"

namespace netzwach::win32 {
namespace {

using platform::Instant;
using platform::kInstantsPerSecond;

constexpr uint64_t kTicksPerInstant = 10;  // FILETIME counts 100 ns
// 1601-01-01 to 1970-01-01 in FILETIME ticks.
constexpr uint64_t kUnixEpochTicks = 116'444'736'000'000'000ULL;

platform::Date date_of(const SYSTEMTIME& at) {
  return {static_cast<uint16_t>(at.wYear), static_cast<uint8_t>(at.wMonth),
          static_cast<uint8_t>(at.wDay)};
}

platform::TimeOfDay time_of(const SYSTEMTIME& at) {
  // Hundredths are the milliseconds truncated, as DOS's clock never rounded up.
  return {static_cast<uint8_t>(at.wHour), static_cast<uint8_t>(at.wMinute),
          static_cast<uint8_t>(at.wSecond), static_cast<uint8_t>(at.wMilliseconds / 10)};
}

FILETIME file_time_of(uint64_t ticks) {
  FILETIME time{};
  time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFF'FFFFU);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32U);
  return time;
}

uint64_t ticks_of(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32U) | time.dwLowDateTime;
}

}  // namespace

Instant instant_from_file_time(uint64_t ticks) {
  return (static_cast<Instant>(ticks) - static_cast<Instant>(kUnixEpochTicks)) /
         static_cast<Instant>(kTicksPerInstant);
}

uint64_t file_time_from_instant(Instant at) {
  return static_cast<uint64_t>(at * static_cast<Instant>(kTicksPerInstant) +
                               static_cast<Instant>(kUnixEpochTicks));
}

SYSTEMTIME system_time_from_instant(Instant at) {
  const FILETIME file = file_time_of(file_time_from_instant(at));
  SYSTEMTIME time{};
  FileTimeToSystemTime(&file, &time);
  return time;
}

Instant instant_from_system_time(const SYSTEMTIME& time) {
  FILETIME file{};
  SystemTimeToFileTime(&time, &file);
  return instant_from_file_time(ticks_of(file));
}

platform::Date Win32Clock::date() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return date_of(now);
}

platform::TimeOfDay Win32Clock::time() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return time_of(now);
}

Instant Win32Clock::now() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  return instant_from_file_time(ticks_of(now));
}

platform::LocalMoment Win32Clock::local(Instant at) {
  // The zone's rules of that instant's year, so that a past year's daylight saving dates are
  // its own.
  const int32_t offset = utc_offset_at(at);
  const SYSTEMTIME local = system_time_from_instant(at + offset * kInstantsPerSecond);
  platform::LocalMoment moment;
  moment.date = date_of(local);
  moment.time = time_of(local);
  moment.utc_offset_seconds = offset;
  return moment;
}

}  // namespace netzwach::win32
