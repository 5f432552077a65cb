#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "report/anomaly.h"
#include "report/day_book.h"
#include "report/protocol_reader.h"

namespace netzwach::report {

/// One protocol file's part of the report.
struct FileReport {
  FileReport(std::string file_name, BookSettings settings, LocalTimeRules& rules)
      : name(std::move(file_name)), book(settings, rules) {}

  std::string name;
  DayBook book;
  std::vector<Anomaly> anomalies;
  /// Anomalies in range beyond the first kKeptAnomalies: counted, not kept.
  std::uint64_t anomalies_not_kept = 0;
  /// Empty when the whole file was read; else the German reason.
  std::string read_failure;

  static constexpr std::size_t kKeptAnomalies = 1000;
};

/// Takes what the reader finds into a FileReport, within the report's date range.
class FileCollector final : public ReaderSink {
 public:
  explicit FileCollector(FileReport& report) : report_(report) {}
  void period(const Period& period) override { report_.book.add(period); }
  void anomaly(const Anomaly& anomaly) override;

 private:
  FileReport& report_;
};

}  // namespace netzwach::report
