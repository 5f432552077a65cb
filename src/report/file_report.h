#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "report/anomaly.h"
#include "report/day_book.h"
#include "report/parted_read.h"
#include "report/protocol_reader.h"

namespace netzwach::report {

/// One protocol file's part of the report.
struct FileReport {
  FileReport(std::string file_name, BookSettings settings, LocalTimeRules& rules,
             std::size_t shards = 1)
      : name(std::move(file_name)), book(settings, rules, shards) {}

  std::string name;
  DayBook book;
  std::vector<Anomaly> anomalies;
  /// Anomalies in range beyond the first kKeptAnomalies: counted, not kept.
  std::uint64_t anomalies_not_kept = 0;
  /// Empty when the whole file was read; else the German reason.
  std::string read_failure;

  static constexpr std::size_t kKeptAnomalies = 1000;
};

/// Takes in the anomalies and counts of the report of the part of the same file that follows;
/// its days are taken in by DayBook::absorb_shard.
void absorb_all_but_days(FileReport& report, FileReport& later);

/// Takes what the reader finds into a FileReport, within the report's date range.
class FileCollector final : public ReaderSink {
 public:
  explicit FileCollector(FileReport& report) : report_(report) {}
  void period(const Period& period) override { report_.book.add(period); }
  void anomaly(const Anomaly& anomaly) override;

 private:
  FileReport& report_;
};

/// Reads the file through the reader in large chunks. Returns false (and sets
/// report.read_failure) when the file cannot be opened or read; what was read still counts.
bool read_protocol_file(const std::string& path, ReaderSink& sink, std::string& failure);

/// Reads the file in parts on `threads` threads into `report`; as read_protocol_file.
bool read_protocol_file_into(FileReport& report, unsigned threads, SharedTimeRules& rules,
                             std::string& failure, std::size_t part_bytes = kPartBytes);

/// The German text of an errno value for a file that cannot be read.
std::string read_failure_text(int error_number);

/// Opens `path` for reading as a protocol file; -1, with the German reason in `failure`, when
/// it cannot be read (a directory among them).
int open_protocol_file(const std::string& path, std::string& failure);

}  // namespace netzwach::report
