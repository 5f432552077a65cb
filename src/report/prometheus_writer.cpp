#include "report/prometheus_writer.h"

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <vector>

#include "format/protocol_files.h"
#include "report/minute_stamp.h"
#include "report/prometheus_sink.h"
#include "report/prometheus_text.h"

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

class PrometheusFormat final : public FormatWriter {
 public:
  explicit PrometheusFormat(const WriterContext& context) : context_(context) {}

  ReaderSink* sink_for(const std::string& file) override {
    if (!seen_.insert(file).second) {
      return nullptr;
    }
    FileMetrics& metrics = metrics_.emplace_back();
    metrics.file = file;
    // The first protocol is the machine's own; any further one is a copy of it.
    metrics.copy = metrics_.size() > 1;
    metrics.temp_file_seconds = temp_file_written(file, context_.files, context_.paths);
    sink_.emplace(context_.rules);
    return &*sink_;
  }

  void file_read(const std::string& failure) override {
    FileMetrics& metrics = metrics_.back();
    metrics.readable = failure.empty();
    if (!metrics.readable) {
      return;
    }
    metrics.values = sink_->metrics(temp_file_minute(metrics.file, context_.files, context_.paths));
    metrics.last_switch_on_seconds = unix_seconds(metrics.values.last_switch_on, context_.clock);
    metrics.last_switch_off_seconds = unix_seconds(metrics.values.last_switch_off, context_.clock);
  }

  void finish() override { write_prometheus(metrics_, context_.settings.version, context_.out); }

 private:
  WriterContext context_;
  std::vector<FileMetrics> metrics_;
  std::set<std::string> seen_;
  std::optional<MetricsSink> sink_;
};

}  // namespace

std::unique_ptr<FormatWriter> prometheus_writer(const WriterContext& context) {
  return std::make_unique<PrometheusFormat>(context);
}

}  // namespace netzwach::report
