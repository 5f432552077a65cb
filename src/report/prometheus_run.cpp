#include "report/prometheus_run.h"

#include <array>
#include <cstddef>
#include <set>

#include "format/protocol_files.h"
#include "report/cp437_text.h"
#include "report/file_report.h"
#include "report/minute_stamp.h"
#include "report/options.h"
#include "report/prometheus_file.h"
#include "report/prometheus_sink.h"
#include "report/prometheus_text.h"
#include "report/protocol_file.h"

namespace netzwach::report {

namespace {

// A local minute as seconds since 1970, by the offsets from UTC that the clock gives half a day
// before and after it. A minute that a change of daylight saving time repeats is taken at its
// first moment, one that the change skips at the offset before the change.
std::int64_t unix_seconds(LocalMinute minute, platform::Clock& clock) {
  constexpr std::int64_t kSecondsPerMinute = 60;
  constexpr std::int64_t kHalfADay = std::int64_t{12} * 60 * 60;
  const std::int64_t as_if_utc =
      (static_cast<std::int64_t>(minute.day) * kMinutesPerDay + minute.minute) * kSecondsPerMinute;
  const auto offset_at = [&clock](std::int64_t seconds) {
    return static_cast<std::int64_t>(
        clock.local(seconds * platform::kInstantsPerSecond).utc_offset_seconds);
  };
  const auto shows_the_minute = [&](std::int64_t seconds) {
    return as_if_utc - seconds == offset_at(seconds);
  };
  const std::int64_t before = as_if_utc - offset_at(as_if_utc - kHalfADay);
  const std::int64_t after = as_if_utc - offset_at(as_if_utc + kHalfADay);
  if (shows_the_minute(before) && shows_the_minute(after)) {
    return std::min(before, after);
  }
  return shows_the_minute(after) ? after : before;
}

std::optional<std::int64_t> unix_seconds(const std::optional<LocalMinute>& minute,
                                         platform::Clock& clock) {
  if (!minute) {
    return std::nullopt;
  }
  return unix_seconds(*minute, clock);
}

std::string beside(const std::string& protocol, std::string_view name,
                   const platform::PathStyle& paths) {
  return paths.join(paths.directory_of(protocol), name);
}

// The last write of the temp file beside the protocol, when there is one. Only its directory
// entry is needed, so it is there even when the protocol cannot be read.
std::optional<std::int64_t> temp_file_written(const std::string& protocol,
                                              platform::FileSystem& files,
                                              const platform::PathStyle& paths) {
  const auto found = files.look_up(beside(protocol, protocol::kTempFileName, paths), true);
  if (!found.ok() || found.value.kind != platform::NodeKind::File) {
    return std::nullopt;
  }
  return found.value.written_seconds;
}

// The first bytes of a small file, up to its first line end: "" when it is empty, missing or
// cannot be read.
std::string first_line_of(const std::string& name, platform::FileSystem& files) {
  // A stamp line is 18 bytes; anything longer is no stamp anyway.
  constexpr std::size_t kEnough = 32;
  const auto opened =
      files.open_regular(name, platform::Access::Read, platform::Disposition::OpenExisting);
  if (!opened.ok()) {
    return {};
  }
  std::array<std::byte, kEnough> bytes{};
  const auto got = files.read(opened.value, bytes);
  files.close(opened.value);
  if (!got.ok()) {
    return {};
  }
  std::string line(reinterpret_cast<const char*>(bytes.data()), got.value);
  return line.substr(0, line.find_first_of("\r\n"));
}

// The minute a power cut now would put in the switch-off line: the temp file's, or the
// backup's when the temp file is empty, as a restart takes them.
std::optional<LocalMinute> temp_file_minute(const std::string& protocol,
                                            platform::FileSystem& files,
                                            const platform::PathStyle& paths) {
  std::string line = first_line_of(beside(protocol, protocol::kTempFileName, paths), files);
  if (line.empty()) {
    line = first_line_of(beside(protocol, protocol::kBackupFileName, paths), files);
  }
  const ParsedStamp stamp = parse_minute_stamp(line);
  if (stamp.check != StampCheck::kValid) {
    return std::nullopt;
  }
  return stamp.minute;
}

// One protocol file and the time of its temp file's last write, with the stamps taken as local
// time in the process's time zone.
FileMetrics read_file_metrics(const std::string& file, platform::FileSystem& files,
                              const platform::PathStyle& paths, platform::Clock& clock,
                              LocalTimeRules& rules, const UnreadableNote& unreadable) {
  FileMetrics metrics;
  metrics.file = file;
  metrics.temp_file_seconds = temp_file_written(file, files, paths);
  MetricsSink sink(rules);
  const std::string failure = read_protocol_file(files, file, sink);
  metrics.readable = failure.empty();
  if (!metrics.readable) {
    unreadable(file, failure);
    return metrics;
  }
  metrics.values = sink.metrics(temp_file_minute(file, files, paths));
  metrics.last_switch_on_seconds = unix_seconds(metrics.values.last_switch_on, clock);
  metrics.last_switch_off_seconds = unix_seconds(metrics.values.last_switch_off, clock);
  return metrics;
}

}  // namespace

int run_prometheus(const PrometheusRun& run, platform::FileSystem& files,
                   const platform::PathStyle& paths, platform::Clock& clock) {
  ZoneDays rules(clock);
  std::vector<FileMetrics> metrics;
  std::set<std::string> seen;
  for (const std::string& file : run.protocols) {
    // The same series twice would make the whole file invalid to the collector.
    if (seen.insert(file).second) {
      metrics.push_back(read_file_metrics(file, files, paths, clock, rules, run.unreadable));
      // The first protocol is the machine's own; any further one is a copy of it.
      metrics.back().copy = metrics.size() > 1;
    }
  }
  std::string text;
  {
    Output out([&text](std::string_view piece) { text.append(piece); });
    write_prometheus(metrics, run.version, out);
  }
  if (run.target == "-") {
    return run.to_stdout(text) ? 0 : 1;
  }
  const platform::FileError error = replace_file(files, paths, run.target, text);
  if (error != platform::FileError::None) {
    run.to_stderr("netzwach-auswertung: Die Datei \xE2\x80\x9E" + printable_name(run.target) +
                  "\xE2\x80\x9C kann nicht geschrieben werden: " + write_failure_text(error) +
                  ".\n");
    return 1;
  }
  return 0;
}

}  // namespace netzwach::report
