#include "report/prometheus_sink.h"

namespace netzwach::report {

void MetricsSink::period(const Period& period) {
  // Each switch-on line begins exactly one period, whatever its stamp holds.
  if (period.start_line > 0) {
    ++switch_ons_;
  }
  book_.add(period);
}

void MetricsSink::anomaly(const Anomaly&) {
  ++anomalies_;
}

void MetricsSink::error_record(std::uint64_t) {
  ++error_records_;
}

ProtocolMetrics MetricsSink::metrics() const {
  ProtocolMetrics metrics;
  metrics.starts = switch_ons_ + error_records_;
  metrics.unknown_switch_offs = error_records_;
  metrics.anomalies = anomalies_;
  // "Last" in the order of the file, not of the clock: a clock set back at boot must not hide
  // the latest start behind an earlier one.
  std::uint64_t on_period = 0;
  std::uint64_t off_period = 0;
  for (const auto& [day, entry] : book_.days()) {
    const Totals totals = day_totals(entry);
    metrics.on_seconds += totals.minutes * 60;
    metrics.switch_offs += totals.switch_offs;
    for (const DayPart& part : entry.parts) {
      if (part.starts_here && part.state != PeriodState::kStartUnknown &&
          part.period >= on_period) {
        on_period = part.period;
        metrics.last_switch_on = LocalMinute{day, part.from};
      }
      if (part.ends_here && part.period >= off_period) {
        off_period = part.period;
        metrics.last_switch_off =
            LocalMinute{day + part.to / kMinutesPerDay, part.to % kMinutesPerDay};
      }
    }
  }
  return metrics;
}

}  // namespace netzwach::report
