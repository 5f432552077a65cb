#include "report/day_book.h"

#include <algorithm>

#include "report/period_states.h"

namespace netzwach::report {

bool DayBook::in_range(DayNumber day) const {
  return (!settings_.first_day || day >= *settings_.first_day) &&
         (!settings_.last_day || day <= *settings_.last_day);
}

DayEntry& DayBook::entry(DayNumber day) const {
  if (last_ == nullptr || last_day_ != day) {
    last_ = &collected_[day];
    last_day_ = day;
  }
  return *last_;
}

void DayBook::mark(DayNumber day) {
  if (in_range(day)) {
    entry(day).anomaly = true;
  }
}

DayBook::Placed DayBook::place(DayNumber day, DayPart part) {
  if (!in_range(day)) {
    return Placed::kOutOfRange;
  }
  const bool time_change = part.counted && !rules_->steady(day, part.from, part.to);
  if (time_change) {
    part.time_change = true;
    part.counted = false;
  }
  pending_.push_back(PendingPart{day, part});
  if (pending_.size() == kPendingParts) {
    take_in_pending();
  }
  return time_change ? Placed::kOverTimeChange : Placed::kPlaced;
}

// The parts go to their days a batch at a time, in a loop of their own: each lands in cold
// memory, and so the processor waits for many of them at once, not for each in turn.
void DayBook::take_in_pending() const {
  for (const PendingPart& pending : pending_) {
    entry(pending.day).parts.push_back(pending.part);
  }
  pending_.clear();
}

std::optional<LocalMinute> DayBook::other_end(std::uint64_t period) const {
  const auto found = other_ends_.find(period);
  if (found == other_ends_.end()) {
    return std::nullopt;
  }
  return found->second;
}

const std::map<DayNumber, DayEntry>& DayBook::days() const {
  take_in_pending();
  for (auto& [day, collected] : collected_) {
    DayEntry& kept = days_[day];
    kept.anomaly = kept.anomaly || collected.anomaly;
    if (kept.parts.empty()) {
      kept.parts = std::move(collected.parts);
    } else {
      // Parts added after the days were last asked for come after those there.
      kept.parts.insert(kept.parts.end(), collected.parts.begin(), collected.parts.end());
    }
    const auto by_start = [](const DayPart& a, const DayPart& b) { return a.from < b.from; };
    if (!std::is_sorted(kept.parts.begin(), kept.parts.end(), by_start)) {
      // Stable: parts with the same start stay in the order of the file.
      std::stable_sort(kept.parts.begin(), kept.parts.end(), by_start);
    }
  }
  collected_.clear();
  last_ = nullptr;
  return days_;
}

bool DayBook::split(const Period& period, LocalMinute start, LocalMinute end, PeriodState state,
                    bool up_to_now) {
  bool placed = false;
  bool time_change = false;
  // A period that ends at midnight ends on the day before, at 24:00: nothing of it lies on the
  // next day.
  const bool ends_at_midnight = end.minute == 0 && end.day > start.day;
  const DayNumber last_day = ends_at_midnight ? end.day - 1 : end.day;
  const int last_to = ends_at_midnight ? kMinutesPerDay : end.minute;
  for (DayNumber day = start.day; day <= last_day; ++day) {
    DayPart part;
    part.from = day == start.day ? start.minute : 0;
    part.to = day == last_day ? last_to : kMinutesPerDay;
    part.state = state;
    part.period = period.number;
    part.start_line = period.start_line;
    part.end_line = period.end_line;
    part.starts_here = day == start.day;
    part.ends_here = day == last_day && !up_to_now;
    part.up_to_now = up_to_now && day == last_day;
    part.clock_went_back = period.clock_went_back;
    part.counted = true;
    const Placed where = place(day, part);
    placed = placed || where != Placed::kOutOfRange;
    time_change = time_change || where == Placed::kOverTimeChange;
  }
  if (placed && time_change) {
    ++tally_.time_change;
  }
  return placed;
}

void DayBook::add(const Period& period) {
  const PeriodState state = state_of(period);
  DayPart lone;
  lone.state = state;
  lone.period = period.number;
  lone.start_line = period.start_line;
  lone.end_line = period.end_line;
  lone.clock_went_back = period.clock_went_back;
  switch (state) {
    case PeriodState::kClosed:
      if (split(period, *period.start, *period.end, state, false)) {
        ++tally_.closed;
      }
      return;
    case PeriodState::kOpen:
      if (counts_up_to_now(period, settings_.count_open, settings_.now)) {
        if (split(period, *period.start, settings_.now, state, true)) {
          ++tally_.open;
        }
        return;
      }
      lone.from = lone.to = period.start->minute;
      lone.starts_here = true;
      if (place(period.start->day, lone) != Placed::kOutOfRange) {
        ++tally_.open;
      }
      return;
    case PeriodState::kEndUnknown:
    case PeriodState::kEndBeforeStart:
      if (state == PeriodState::kEndBeforeStart) {
        other_ends_[period.number] = *period.end;
      }
      lone.from = lone.to = period.start->minute;
      lone.starts_here = true;
      if (place(period.start->day, lone) != Placed::kOutOfRange) {
        ++(state == PeriodState::kEndUnknown ? tally_.end_unknown : tally_.end_before_start);
      }
      return;
    case PeriodState::kStartUnknown:
    case PeriodState::kClockWrong:
      // Its minutes are left out; its switch-off is a switch-off all the same.
      if (state == PeriodState::kClockWrong) {
        other_ends_[period.number] = *period.start;
      }
      lone.from = lone.to = period.end->minute;
      lone.ends_here = true;
      if (place(period.end->day, lone) != Placed::kOutOfRange) {
        ++(state == PeriodState::kStartUnknown ? tally_.start_unknown : tally_.clock_wrong);
      }
      return;
    case PeriodState::kBothUnknown:
      if (!settings_.first_day && !settings_.last_day) {
        ++tally_.both_unknown;
      }
      return;
  }
}

Totals day_totals(const DayEntry& day) {
  Totals totals;
  for (const DayPart& part : day.parts) {
    totals.minutes += part.minutes();
    if (part.counted && part.starts_here) {
      ++totals.periods_counted;
    }
    if (part.ends_here) {
      ++totals.switch_offs;
    }
  }
  return totals;
}

std::optional<int> first_on(const DayEntry& day) {
  std::optional<int> first;
  for (const DayPart& part : day.parts) {
    if (row_of(part.state).start_known && (!first || part.from < *first)) {
      first = part.from;
    }
  }
  return first;
}

std::optional<int> last_off(const DayEntry& day) {
  std::optional<int> last;
  for (const DayPart& part : day.parts) {
    // An open period counted up to now has not been switched off.
    if (row_of(part.state).end == EndShown::kTime && (!last || part.to > *last)) {
      last = part.to;
    }
  }
  return last;
}

}  // namespace netzwach::report
