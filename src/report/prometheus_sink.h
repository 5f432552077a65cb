#pragma once

#include <cstdint>
#include <optional>

#include "report/day_book.h"
#include "report/local_time_rules.h"
#include "report/prometheus_values.h"
#include "report/protocol_reader.h"

namespace netzwach::report {

/// Takes what the reader finds in one protocol file and works out its metrics. The periods go
/// into a day book of their own, set as the report is without a date range, so that the time
/// on and the switch-offs are what the report counts, by the report's own rules.
class MetricsSink final : public ReaderSink {
 public:
  explicit MetricsSink(LocalTimeRules& rules) : rules_(&rules), book_(BookSettings{}, rules) {}
  void period(const Period& period) override;
  void anomaly(const Anomaly& anomaly) override;
  void error_record(std::uint64_t line) override;

  /// The metrics of what was read so far; the open period is counted up to `temp_minute`, the
  /// minute the temp file (or its backup) holds, when there is one.
  ProtocolMetrics metrics(const std::optional<LocalMinute>& temp_minute = std::nullopt) const;

 private:
  std::int64_t open_seconds(const LocalMinute& temp_minute) const;

  LocalTimeRules* rules_;
  DayBook book_;
  std::uint64_t switch_ons_ = 0;
  std::uint64_t error_records_ = 0;
  std::uint64_t anomalies_ = 0;
  std::uint64_t clock_wrong_at_boot_ = 0;
  // The newest start of either kind, by its line: a switch-on line or an error record.
  std::uint64_t newest_switch_on_line_ = 0;
  std::optional<LocalMinute> newest_switch_on_;
  bool newest_clock_wrong_ = false;
  std::uint64_t newest_error_line_ = 0;
  std::optional<Period> open_;
};

}  // namespace netzwach::report
