#pragma once

#include <string>

#include "report/day_book.h"

namespace netzwach::report {

/// What every output needs to know of the command line: what each file's day book needs, and
/// what the outputs add to it.
struct ReportSettings : BookSettings {
  /// How many machines make a common switch-off, where several files are read.
  int together = 2;
  /// The program's version, for the outputs that name it.
  std::string version;
};

}  // namespace netzwach::report
