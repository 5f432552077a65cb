#pragma once

#include <cstdint>
#include <optional>

#include "report/minute_stamp.h"

namespace netzwach::report {

/// One run of the machine: from a switch-on line to the switch-off line of the next restart
/// record. Either end may be unknown; an open period has no end yet.
struct Period {
  std::optional<LocalMinute> start;
  std::optional<LocalMinute> end;
  /// The last switch-on of the file, with nothing after it.
  bool open = false;
  /// The switch-on lies before the switch-off just before it: the clock was wrong at boot.
  bool clock_went_back = false;
  /// 0 where the period has no such line.
  std::uint64_t start_line = 0;
  std::uint64_t end_line = 0;
  /// Numbered from 1 within its file, in the order of the file.
  std::uint64_t number = 0;
};

enum class PeriodState : std::uint8_t {
  kClosed,
  kEndUnknown,
  kStartUnknown,
  kBothUnknown,
  kOpen,
  /// Both ends known, but the end lies before the start: the clock was set back while it ran.
  kEndBeforeStart,
  /// The switch-on lies before the switch-off before it: the clock was wrong at boot, so the
  /// start is not known; the switch-off is.
  kClockWrong,
};

inline PeriodState state_of(const Period& period) {
  if (period.open) {
    return period.start ? PeriodState::kOpen : PeriodState::kBothUnknown;
  }
  if (!period.start && !period.end) {
    return PeriodState::kBothUnknown;
  }
  if (!period.start) {
    return PeriodState::kStartUnknown;
  }
  if (!period.end) {
    return PeriodState::kEndUnknown;
  }
  if (period.clock_went_back) {
    return PeriodState::kClockWrong;
  }
  return period.end->absolute() < period.start->absolute() ? PeriodState::kEndBeforeStart
                                                           : PeriodState::kClosed;
}

/// Whether an open period is counted up to `now`: when asked for, and only from a start that is
/// known to be right and lies before now.
inline bool counts_up_to_now(const Period& period, bool count_open, const LocalMinute& now) {
  return count_open && state_of(period) == PeriodState::kOpen && !period.clock_went_back &&
         now.absolute() >= period.start->absolute();
}

}  // namespace netzwach::report
