#include "report/prometheus_run.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>

#include "files/protocol_files.h"
#include "report/cp437_text.h"
#include "report/file_report.h"
#include "report/options.h"
#include "report/prometheus_file.h"
#include "report/prometheus_sink.h"
#include "report/prometheus_text.h"

namespace netzwach::report {

namespace {

// A local minute as seconds since 1970; a minute that a change of daylight saving time
// repeats is taken as the C library resolves it.
std::int64_t unix_seconds(LocalMinute minute) {
  const CivilDate date = civil_date(minute.day);
  std::tm fields{};
  fields.tm_year = date.year - 1900;
  fields.tm_mon = date.month - 1;
  fields.tm_mday = date.day;
  fields.tm_hour = minute.minute / 60;
  fields.tm_min = minute.minute % 60;
  fields.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&fields));
}

std::optional<std::int64_t> unix_seconds(const std::optional<LocalMinute>& minute) {
  if (!minute) {
    return std::nullopt;
  }
  return unix_seconds(*minute);
}

std::optional<std::int64_t> temp_file_written(const std::string& protocol) {
  const std::size_t slash = protocol.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : protocol.substr(0, slash + 1);
  std::error_code error;
  const auto written = std::filesystem::last_write_time(
      std::filesystem::path(directory + std::string(protocol::kTempFileName)), error);
  if (error) {
    return std::nullopt;
  }
  const auto since_1970 = std::chrono::file_clock::to_sys(written).time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(since_1970).count();
}

// One protocol file and the time of its temp file's last write, with the stamps taken as local
// time in the process's time zone.
FileMetrics read_file_metrics(const std::string& file, LocalTimeRules& rules,
                              const UnreadableNote& unreadable) {
  FileMetrics metrics;
  metrics.file = file;
  MetricsSink sink(rules);
  std::string failure;
  metrics.readable = read_protocol_file(file, sink, failure);
  if (!metrics.readable) {
    unreadable(file, failure);
    return metrics;
  }
  metrics.values = sink.metrics();
  metrics.last_switch_on_seconds = unix_seconds(metrics.values.last_switch_on);
  metrics.last_switch_off_seconds = unix_seconds(metrics.values.last_switch_off);
  metrics.temp_file_seconds = temp_file_written(file);
  return metrics;
}

}  // namespace

int run_prometheus(const PrometheusRun& run, platform::FileSystem& files) {
  SystemTimeRules rules;
  std::vector<FileMetrics> metrics;
  std::set<std::string> seen;
  for (const std::string& file : run.protocols) {
    // The same series twice would make the whole file invalid to the collector.
    if (seen.insert(file).second) {
      metrics.push_back(read_file_metrics(file, rules, run.unreadable));
    }
  }
  std::string text;
  {
    Output out([&text](std::string_view piece) { text.append(piece); });
    write_prometheus(metrics, kVersion, out);
  }
  if (run.target == "-") {
    return run.to_stdout(text) ? 0 : 1;
  }
  const platform::FileError error = replace_file(files, run.target, text);
  if (error != platform::FileError::None) {
    run.to_stderr("netzwach-auswertung: Die Datei \xE2\x80\x9E" + printable_name(run.target) +
                  "\xE2\x80\x9C kann nicht geschrieben werden: " + write_failure_text(error) +
                  ".\n");
    return 1;
  }
  return 0;
}

}  // namespace netzwach::report
