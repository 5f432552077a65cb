#include "platform/win32/win32_zone_rules.h"

#include "platform/win32/system_time.h"

namespace netzwach::win32 {

int32_t utc_offset_under(const TIME_ZONE_INFORMATION& rules, const SYSTEMTIME& utc) {
  // Windows applies the rules itself: the offset is how far its local time stands from UTC.
  SYSTEMTIME local{};
  if (SystemTimeToTzSpecificLocalTime(&rules, &utc, &local) == 0) {
    return -rules.Bias * 60;
  }
  return static_cast<int32_t>((instant_from_system_time(local) - instant_from_system_time(utc)) /
                              platform::kInstantsPerSecond);
}

int32_t utc_offset_at(platform::Instant at) {
  const SYSTEMTIME utc = system_time_from_instant(at);
  DYNAMIC_TIME_ZONE_INFORMATION zone{};
  TIME_ZONE_INFORMATION rules{};
  if (GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID ||
      GetTimeZoneInformationForYear(utc.wYear, &zone, &rules) == 0) {
    return 0;
  }
  return utc_offset_under(rules, utc);
}

}  // namespace netzwach::win32
