#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/clock.h"

namespace netzwach::win32 {

/// The offset from UTC, in seconds, at the UTC moment `utc` under one year's rules of a zone as
/// Windows describes them: a bias and two changes, each either a date of that year or a
/// weekday of a month ("the last Sunday of March at 2:00"), in local standard and local
/// daylight time respectively. A zone without changes (`wMonth` 0) keeps its standard bias.
int32_t utc_offset_under(const TIME_ZONE_INFORMATION& rules, const SYSTEMTIME& utc);

/// The offset from UTC at `at` by the rules the system holds for that instant's own year
/// (GetTimeZoneInformationForYear), so that a past year's daylight saving dates are that
/// year's, not today's.
int32_t utc_offset_at(platform::Instant at);

}  // namespace netzwach::win32
