#pragma once

#include <optional>

#include "report/calendar.h"
#include "report/minute_stamp.h"

namespace netzwach::report {

/// What every output needs to know of the command line.
struct ReportSettings {
  std::optional<DayNumber> first_day;
  std::optional<DayNumber> last_day;
  bool count_open = false;
  LocalMinute now;
  /// Threads that may share the work of an output.
  unsigned threads = 1;
};

}  // namespace netzwach::report
