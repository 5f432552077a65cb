#pragma once

#include "platform/clock.h"
#include "services/text.h"

namespace netzwach {

/// MM-DD-YYYY for the local date now.
Text date_text(platform::Clock& clock);

/// HH:MM:SS for the local time now, rounded to the nearest second; the hour is not wrapped,
/// so the last half second of a day reads 24:00:00.
Text time_text(platform::Clock& clock);

/// MM-DD-YYYY HH:MM from two separate clock requests, the date first.
Text minute_stamp(platform::Clock& clock);

/// The next instant after `now` at which the minute stamp can change: second 59.50 of a
/// minute, or second 0 of the next one where the local date or offset changes there.
platform::Instant next_stamp_change(platform::Clock& clock, platform::Instant now);

}  // namespace netzwach
