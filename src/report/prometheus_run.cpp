#include "report/prometheus_run.h"

#include <set>

#include "format/protocol_files.h"
#include "report/cp437_text.h"
#include "report/file_report.h"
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

// The last write of the temp file beside the protocol, when there is one.
std::optional<std::int64_t> temp_file_written(const std::string& protocol,
                                              platform::FileSystem& files,
                                              const platform::PathStyle& paths) {
  const auto found =
      files.look_up(paths.join(paths.directory_of(protocol), protocol::kTempFileName), true);
  if (!found.ok() || found.value.kind != platform::NodeKind::File) {
    return std::nullopt;
  }
  return found.value.written_seconds;
}

// One protocol file and the time of its temp file's last write, with the stamps taken as local
// time in the process's time zone.
FileMetrics read_file_metrics(const std::string& file, platform::FileSystem& files,
                              const platform::PathStyle& paths, platform::Clock& clock,
                              LocalTimeRules& rules, const UnreadableNote& unreadable) {
  FileMetrics metrics;
  metrics.file = file;
  MetricsSink sink(rules);
  const std::string failure = read_protocol_file(files, file, sink);
  metrics.readable = failure.empty();
  if (!metrics.readable) {
    unreadable(file, failure);
    return metrics;
  }
  metrics.values = sink.metrics();
  metrics.last_switch_on_seconds = unix_seconds(metrics.values.last_switch_on, clock);
  metrics.last_switch_off_seconds = unix_seconds(metrics.values.last_switch_off, clock);
  metrics.temp_file_seconds = temp_file_written(file, files, paths);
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
