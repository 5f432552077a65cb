#pragma once

#include <optional>
#include <string>

#include "report/calendar.h"
#include "report/minute_stamp.h"

namespace netzwach::report {

/// What every output needs to know of the command line.
struct ReportSettings {
  std::optional<DayNumber> first_day;
  std::optional<DayNumber> last_day;
  bool count_open = false;
  LocalMinute now;
  /// How many machines make a common switch-off, where several files are read.
  int together = 2;
  /// The program's version, for the outputs that name it.
  std::string version;
};

}  // namespace netzwach::report
