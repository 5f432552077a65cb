#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "report/minute_stamp.h"

namespace netzwach::report {

/// What one protocol file holds for good, as the report counts it: closed periods only, so
/// that none of the counters can drop when the file grows at the next start.
struct ProtocolMetrics {
  /// Every start the file records: switch-on lines and error records.
  std::uint64_t starts = 0;
  /// Switch-offs with a known minute, as the report's power failures.
  std::uint64_t switch_offs = 0;
  /// Error records: the temp file and its backup were both lost.
  std::uint64_t unknown_switch_offs = 0;
  /// The report's counted time.
  std::int64_t on_seconds = 0;
  std::uint64_t anomalies = 0;
  std::optional<LocalMinute> last_switch_on;
  std::optional<LocalMinute> last_switch_off;
};

/// One protocol file's series, ready to be written.
struct FileMetrics {
  /// The path as given on the command line (any bytes).
  std::string file;
  /// False when the file could not be read whole: then only that is written of it.
  bool readable = false;
  ProtocolMetrics values;
  /// Seconds since 1970 (UTC) of the two stamps and of the temp file's last write.
  std::optional<std::int64_t> last_switch_on_seconds;
  std::optional<std::int64_t> last_switch_off_seconds;
  std::optional<std::int64_t> temp_file_seconds;
};

}  // namespace netzwach::report
