#pragma once

#include <cstdint>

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
  explicit MetricsSink(LocalTimeRules& rules) : book_(BookSettings{}, rules) {}
  void period(const Period& period) override;
  void anomaly(const Anomaly& anomaly) override;
  void error_record(std::uint64_t line) override;

  /// The metrics of what was read so far.
  ProtocolMetrics metrics() const;

 private:
  DayBook book_;
  std::uint64_t switch_ons_ = 0;
  std::uint64_t error_records_ = 0;
  std::uint64_t anomalies_ = 0;
};

}  // namespace netzwach::report
