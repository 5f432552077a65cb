#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/path_style.h"

namespace netzwach::report {

/// Tells of a protocol file that cannot be read whole: its path and the German reason.
using UnreadableNote = std::function<void(const std::string& file, const std::string& reason)>;

/// Where the metrics go, and how the program speaks.
struct PrometheusRun {
  /// "-" for standard output.
  std::string target;
  std::vector<std::string> protocols;
  /// The program's version, for the build's series.
  std::string version;
  /// Writes to standard output; false when the bytes did not all get there.
  std::function<bool(std::string_view)> to_stdout;
  std::function<void(const std::string&)> to_stderr;
  UnreadableNote unreadable;
};

/// Writes the metrics of every protocol once (a path given twice counts once). An unreadable
/// protocol is a value, not a failure: the exit status is 0 then, so that a timer's run does
/// not fail over it; 1 only when the metrics could not be written. The first protocol is the
/// machine's own, any further one counts as a copy of it (the stick's).
/// Local stamps become Unix time by the offsets `clock` gives.
int run_prometheus(const PrometheusRun& run, platform::FileSystem& files,
                   const platform::PathStyle& paths, platform::Clock& clock);

}  // namespace netzwach::report
