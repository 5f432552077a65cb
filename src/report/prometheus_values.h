#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "report/minute_stamp.h"

namespace netzwach::report {

/// What one protocol file holds, as the report counts it. The counters take closed periods
/// only, so that none of them can drop when the file grows at the next start; the open period
/// is a gauge of its own.
struct ProtocolMetrics {
  /// Every start the file records: switch-on lines and error records.
  std::uint64_t starts = 0;
  /// Switch-offs with a known minute, as the report's power failures.
  std::uint64_t switch_offs = 0;
  /// Error records: the temp file and its backup were both lost.
  std::uint64_t unknown_switch_offs = 0;
  /// The newest start is an error record: its switch-on and the switch-off before it are not
  /// in the file. A state, so that an alert sees it however long the machine was off before.
  bool last_start_error_record = false;
  /// The report's counted time of the closed periods.
  std::int64_t on_seconds = 0;
  /// The open period's counted time up to the temp file's minute: what the counter gains when
  /// a power cut ends the period now.
  std::int64_t open_seconds = 0;
  std::uint64_t anomalies = 0;
  /// Switch-ons that lie before the switch-off before them: the clock was wrong at boot.
  std::uint64_t clock_wrong_at_boot = 0;
  /// The newest start is such a switch-on: a state, as the error record's.
  bool last_start_clock_wrong = false;
  /// The newest start's switch-on; absent when that start wrote an error record, has no valid
  /// stamp or came with a clock that was wrong at boot.
  std::optional<LocalMinute> last_switch_on;
  std::optional<LocalMinute> last_switch_off;
};

/// One protocol file's series, ready to be written.
struct FileMetrics {
  /// The path as given on the command line (any bytes).
  std::string file;
  /// A further protocol of the same machine (the stick's copy): its series carry a label
  /// that the guide's queries leave out, so nothing is counted twice.
  bool copy = false;
  /// False when the file could not be read whole: then only that and the temp file's series
  /// are written of it.
  bool readable = false;
  ProtocolMetrics values;
  /// Seconds since 1970 (UTC) of the two stamps and of the temp file's last write.
  std::optional<std::int64_t> last_switch_on_seconds;
  std::optional<std::int64_t> last_switch_off_seconds;
  std::optional<std::int64_t> temp_file_seconds;
};

}  // namespace netzwach::report
