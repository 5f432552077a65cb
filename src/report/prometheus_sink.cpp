#include "report/prometheus_sink.h"

#include <algorithm>

namespace netzwach::report {

void MetricsSink::period(const Period& period) {
  // Each switch-on line begins exactly one period, whatever its stamp holds.
  if (period.start_line > 0) {
    ++switch_ons_;
    // "Newest" in the order of the file, not of the clock: a clock set back at boot must not
    // hide the latest start behind an earlier one. A stamp written by a clock that was wrong
    // at boot is no switch-on time.
    if (period.start_line > newest_switch_on_line_) {
      newest_switch_on_line_ = period.start_line;
      newest_switch_on_ = period.clock_went_back ? std::nullopt : period.start;
      newest_clock_wrong_ = period.clock_went_back;
    }
  }
  if (period.open) {
    open_ = period;
  }
  book_.add(period);
}

void MetricsSink::anomaly(const Anomaly& anomaly) {
  ++anomalies_;
  if (anomaly.kind == AnomalyKind::kClockWentBack) {
    ++clock_wrong_at_boot_;
  }
}

void MetricsSink::error_record(std::uint64_t line) {
  ++error_records_;
  newest_error_line_ = std::max(newest_error_line_, line);
}

std::int64_t MetricsSink::open_seconds(const LocalMinute& temp_minute) const {
  // The day book's own count of an open period up to a moment, so that the gauge is to the
  // minute what the counter gains when the period is closed at that minute.
  BookSettings up_to_the_minute;
  up_to_the_minute.count_open = true;
  up_to_the_minute.now = temp_minute;
  DayBook open_book(up_to_the_minute, *rules_);
  open_book.add(*open_);
  std::int64_t seconds = 0;
  for (const auto& [day, entry] : open_book.days()) {
    seconds += day_totals(entry).minutes * std::int64_t{60};
  }
  return seconds;
}

ProtocolMetrics MetricsSink::metrics(const std::optional<LocalMinute>& temp_minute) const {
  ProtocolMetrics metrics;
  metrics.starts = switch_ons_ + error_records_;
  metrics.unknown_switch_offs = error_records_;
  metrics.last_start_error_record = newest_error_line_ > newest_switch_on_line_;
  metrics.anomalies = anomalies_;
  metrics.clock_wrong_at_boot = clock_wrong_at_boot_;
  if (!metrics.last_start_error_record) {
    metrics.last_switch_on = newest_switch_on_;
    metrics.last_start_clock_wrong = newest_clock_wrong_;
  }
  if (open_ && temp_minute) {
    metrics.open_seconds = open_seconds(*temp_minute);
  }
  std::uint64_t off_period = 0;
  for (const auto& [day, entry] : book_.days()) {
    const Totals totals = day_totals(entry);
    metrics.on_seconds += totals.minutes * 60;
    metrics.switch_offs += totals.switch_offs;
    for (const DayPart& part : entry.parts) {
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
