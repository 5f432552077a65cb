#include "platform/win32/win32_zone_rules.h"

#include "platform/win32/win32_clock.h"

namespace netzwach::win32 {
namespace {

constexpr int64_t kSecondsPerDay = 86'400;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t days_from_civil(int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto year_of_era = static_cast<unsigned>(year - era * 400);
  const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146'097 + static_cast<int64_t>(day_of_era) - 719'468;
}

unsigned days_in_month(int64_t year, unsigned month) {
  return static_cast<unsigned>(days_from_civil(month == 12 ? year + 1 : year, month % 12 + 1, 1) -
                               days_from_civil(year, month, 1));
}

// 0 for Sunday, as SYSTEMTIME counts weekdays; 1970-01-01 was a Thursday.
unsigned weekday_of(int64_t days) {
  return static_cast<unsigned>(((days % 7) + 7 + 4) % 7);
}

// Seconds since 1970 of the change `when` in `year`, read as a wall-clock time: either its own
// date, or the wDay-th (5: the last) weekday wDayOfWeek of the month.
int64_t wall_seconds_of_change(const SYSTEMTIME& when, int64_t year) {
  int64_t day = 0;
  if (when.wYear != 0) {
    day = days_from_civil(year, when.wMonth, when.wDay);
  } else {
    const int64_t first = days_from_civil(year, when.wMonth, 1);
    const unsigned first_match = (when.wDayOfWeek + 7 - weekday_of(first)) % 7;
    unsigned offset = first_match + 7 * (when.wDay - 1U);
    while (offset >= days_in_month(year, when.wMonth)) {
      offset -= 7;
    }
    day = first + offset;
  }
  return day * kSecondsPerDay + when.wHour * 3600 + when.wMinute * 60 + when.wSecond;
}

int64_t seconds_of(const SYSTEMTIME& utc) {
  return days_from_civil(utc.wYear, utc.wMonth, utc.wDay) * kSecondsPerDay + utc.wHour * 3600 +
         utc.wMinute * 60 + utc.wSecond;
}

}  // namespace

int32_t utc_offset_under(const TIME_ZONE_INFORMATION& rules, const SYSTEMTIME& utc) {
  // Biases are minutes to add to local time for UTC; the offset is their negation.
  const int32_t standard = -(rules.Bias + rules.StandardBias) * 60;
  const int32_t daylight = -(rules.Bias + rules.DaylightBias) * 60;
  if (rules.StandardDate.wMonth == 0 || rules.DaylightDate.wMonth == 0) {
    return standard;
  }
  const int64_t now = seconds_of(utc);
  // Daylight time begins at a time of standard time and ends at a time of daylight time.
  const int64_t begins = wall_seconds_of_change(rules.DaylightDate, utc.wYear) - standard;
  const int64_t ends = wall_seconds_of_change(rules.StandardDate, utc.wYear) - daylight;
  // South of the equator the summer spans the turn of the year.
  const bool in_daylight =
      begins < ends ? now >= begins && now < ends : now >= begins || now < ends;
  return in_daylight ? daylight : standard;
}

int32_t utc_offset_at(platform::Instant at) {
  const uint64_t ticks = file_time_from_instant(at);
  FILETIME file{};
  file.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFF'FFFFU);
  file.dwHighDateTime = static_cast<DWORD>(ticks >> 32U);
  SYSTEMTIME utc{};
  FileTimeToSystemTime(&file, &utc);
  DYNAMIC_TIME_ZONE_INFORMATION zone{};
  TIME_ZONE_INFORMATION rules{};
  if (GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID ||
      GetTimeZoneInformationForYear(utc.wYear, &zone, &rules) == 0) {
    return 0;
  }
  return utc_offset_under(rules, utc);
}

}  // namespace netzwach::win32
