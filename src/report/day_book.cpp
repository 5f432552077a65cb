#include "report/day_book.h"

#include <algorithm>

namespace netzwach::report {

bool DayBook::in_range(DayNumber day) const {
  return (!settings_.first_day || day >= *settings_.first_day) &&
         (!settings_.last_day || day <= *settings_.last_day);
}

DayEntry& DayBook::entry(DayNumber day) {
  if (last_ != days_.end() && last_->first == day) {
    return last_->second;
  }
  if (last_ != days_.end() && last_->first < day) {
    const auto next = std::next(last_);
    if (next == days_.end() || next->first > day) {
      last_ = days_.emplace_hint(next, day, DayEntry{});
      return last_->second;
    }
    if (next->first == day) {
      last_ = next;
      return last_->second;
    }
  }
  last_ = days_.try_emplace(day).first;
  return last_->second;
}

void DayBook::absorb(DayBook&& later, std::uint64_t periods_before) {
  for (auto& [day, from_later] : later.days_) {
    for (DayPart& part : from_later.parts) {
      part.period += periods_before;
    }
    DayEntry& kept = entry(day);
    kept.anomaly = kept.anomaly || from_later.anomaly;
    if (kept.parts.empty()) {
      kept.parts = std::move(from_later.parts);
      kept.unordered = from_later.unordered;
    } else if (!from_later.parts.empty()) {
      kept.unordered = kept.unordered || from_later.unordered ||
                       from_later.parts.front().from < kept.parts.back().from;
      kept.parts.insert(kept.parts.end(), from_later.parts.begin(), from_later.parts.end());
    }
    unordered_ = unordered_ || kept.unordered;
  }
  later.days_.clear();
  later.last_ = later.days_.end();
  tally_ += later.tally_;
}

void DayBook::mark(DayNumber day) {
  if (in_range(day)) {
    entry(day).anomaly = true;
  }
}

const DayPart* DayBook::place(DayNumber day, DayPart part) {
  if (!in_range(day)) {
    return nullptr;
  }
  if (part.counted && !rules_->steady(day, part.from, part.to)) {
    part.time_change = true;
    part.counted = false;
  }
  DayEntry& kept = entry(day);
  if (!kept.parts.empty() && part.from < kept.parts.back().from) {
    kept.unordered = true;
    unordered_ = true;
  }
  kept.parts.push_back(part);
  return &kept.parts.back();
}

const std::map<DayNumber, DayEntry>& DayBook::days() const {
  if (unordered_) {
    for (auto& [day, kept] : days_) {
      if (kept.unordered) {
        // Stable: parts with the same start stay in the order of the file.
        std::stable_sort(kept.parts.begin(), kept.parts.end(),
                         [](const DayPart& a, const DayPart& b) { return a.from < b.from; });
        kept.unordered = false;
      }
    }
    unordered_ = false;
  }
  return days_;
}

bool DayBook::split(const Period& period, LocalMinute start, LocalMinute end, PeriodState state,
                    bool up_to_now) {
  bool placed = false;
  bool time_change = false;
  for (DayNumber day = start.day; day <= end.day; ++day) {
    DayPart part;
    part.from = day == start.day ? start.minute : 0;
    part.to = day == end.day ? end.minute : kMinutesPerDay;
    if (day != start.day && part.to == 0) {
      break;  // ends at midnight: nothing of it on the next day
    }
    part.state = state;
    part.period = period.number;
    part.start_line = period.start_line;
    part.end_line = period.end_line;
    part.starts_here = day == start.day;
    part.ends_here = day == end.day && !up_to_now;
    part.up_to_now = up_to_now && day == end.day;
    part.clock_went_back = period.clock_went_back;
    part.counted = true;
    if (const DayPart* kept = place(day, part)) {
      placed = true;
      time_change = time_change || kept->time_change;
    }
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
      if (settings_.count_open && settings_.now.absolute() >= period.start->absolute()) {
        if (split(period, *period.start, settings_.now, state, true)) {
          ++tally_.open;
        }
        return;
      }
      lone.from = lone.to = period.start->minute;
      lone.starts_here = true;
      if (place(period.start->day, lone) != nullptr) {
        ++tally_.open;
      }
      return;
    case PeriodState::kEndUnknown:
    case PeriodState::kEndBeforeStart:
      lone.from = lone.to = period.start->minute;
      lone.starts_here = true;
      if (place(period.start->day, lone) != nullptr) {
        ++(state == PeriodState::kEndUnknown ? tally_.end_unknown : tally_.end_before_start);
      }
      return;
    case PeriodState::kStartUnknown:
      lone.from = lone.to = period.end->minute;
      lone.ends_here = true;
      if (place(period.end->day, lone) != nullptr) {
        ++tally_.start_unknown;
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
    if (part.state != PeriodState::kStartUnknown && (!first || part.from < *first)) {
      first = part.from;
    }
  }
  return first;
}

std::optional<int> last_off(const DayEntry& day) {
  std::optional<int> last;
  for (const DayPart& part : day.parts) {
    const bool end_known = part.state == PeriodState::kClosed ||
                           part.state == PeriodState::kStartUnknown ||
                           (part.state == PeriodState::kOpen && part.up_to_now);
    if (end_known && !part.up_to_now && (!last || part.to > *last)) {
      last = part.to;
    }
  }
  return last;
}

}  // namespace netzwach::report
