#include "platform/win32/win32_clock.h"

#include <windows.h>

#include "platform/win32/system_time.h"
#include "platform/win32/win32_zone_rules.h"

namespace netzwach::win32 {
namespace {

using platform::Instant;
using platform::kInstantsPerSecond;

platform::Date date_of(const SYSTEMTIME& at) {
  return {static_cast<uint16_t>(at.wYear), static_cast<uint8_t>(at.wMonth),
          static_cast<uint8_t>(at.wDay)};
}

platform::TimeOfDay time_of(const SYSTEMTIME& at) {
  // Hundredths are the milliseconds truncated, as DOS's clock never rounded up.
  return {static_cast<uint8_t>(at.wHour), static_cast<uint8_t>(at.wMinute),
          static_cast<uint8_t>(at.wSecond), static_cast<uint8_t>(at.wMilliseconds / 10)};
}

}  // namespace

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
