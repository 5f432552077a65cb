#include "report/day_book.h"

#include <algorithm>

namespace netzwach::report {

bool DayBook::in_range(DayNumber day) const {
  return (!settings_.first_day || day >= *settings_.first_day) &&
         (!settings_.last_day || day <= *settings_.last_day);
}

namespace {

// Days are shared out among the shards in runs of this many, so that a part of a file, which
// holds a few years, gives every shard some of its days.
constexpr int kShardRunBits = 8;

DayNumber shard_run(DayNumber day) {
  return day >> kShardRunBits;  // rounds down for days before 1970
}

using Days = std::map<DayNumber, DayEntry>;

// The entry of a day; `hint` is where the last one was: days come mostly in order.
DayEntry& entry_in(Days& days, Days::iterator& hint, DayNumber day) {
  if (hint != days.end() && hint->first == day) {
    return hint->second;
  }
  if (hint != days.end() && hint->first < day) {
    const auto next = std::next(hint);
    if (next == days.end() || next->first > day) {
      hint = days.emplace_hint(next, day, DayEntry{});
      return hint->second;
    }
    if (next->first == day) {
      hint = next;
      return hint->second;
    }
  }
  hint = days.try_emplace(day).first;
  return hint->second;
}

void append(DayEntry& kept, const DayPart& part) {
  if (!kept.parts.empty() && part.from < kept.parts.back().from) {
    kept.unordered = true;
  }
  kept.parts.push_back(part);
}

// Appends a later entry of a day to what came before it.
void take_in(DayEntry& kept, DayEntry& from_later) {
  kept.anomaly = kept.anomaly || from_later.anomaly;
  if (kept.parts.empty()) {
    kept.parts = std::move(from_later.parts);
    kept.unordered = from_later.unordered;
  } else {
    for (const DayPart& part : from_later.parts) {
      append(kept, part);
    }
  }
}

void put_in_order(DayEntry& kept) {
  if (kept.unordered) {
    // Stable: parts with the same start stay in the order of the file.
    std::stable_sort(kept.parts.begin(), kept.parts.end(),
                     [](const DayPart& a, const DayPart& b) { return a.from < b.from; });
    kept.unordered = false;
  }
}

}  // namespace

std::size_t DayBook::shard_of(DayNumber day) const {
  const auto count = static_cast<DayNumber>(shards_.size());
  return static_cast<std::size_t>(((shard_run(day) % count) + count) % count);
}

void DayBook::absorb_shard(std::size_t shard, DayBook& later, std::uint64_t periods_before) {
  Shard& kept = shards_[shard];
  const Shard& from_later = later.shards_[shard];
  auto hint = kept.days.end();
  for (const Placed& placed : from_later.placed) {
    DayPart part = placed.part;
    part.period += periods_before;
    append(entry_in(kept.days, hint, placed.day), part);
  }
  for (const DayNumber day : from_later.marked) {
    entry_in(kept.days, hint, day).anomaly = true;
  }
}

void DayBook::take_in_placed(Shard& shard) {
  auto hint = shard.days.end();
  for (const Placed& placed : shard.placed) {
    append(entry_in(shard.days, hint, placed.day), placed.part);
  }
  for (const DayNumber day : shard.marked) {
    entry_in(shard.days, hint, day).anomaly = true;
  }
  shard.placed.clear();
  shard.marked.clear();
}

void DayBook::order_shard(std::size_t shard) {
  for (auto& [day, kept] : shards_[shard].days) {
    put_in_order(kept);
  }
}

void DayBook::mark(DayNumber day) {
  if (in_range(day)) {
    shards_[shard_of(day)].marked.push_back(day);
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
  std::vector<Placed>& placed = shards_[shard_of(day)].placed;
  placed.push_back(Placed{day, part});
  return &placed.back().part;
}

void DayBook::gather() const {
  if (days_.empty()) {
    // Each shard in order, a run of days at a time from the shard that has the next one.
    for (;;) {
      Days* next = nullptr;
      for (Shard& shard : shards_) {
        if (!shard.days.empty() &&
            (next == nullptr || shard.days.begin()->first < next->begin()->first)) {
          next = &shard.days;
        }
      }
      if (next == nullptr) {
        break;
      }
      const DayNumber run = shard_run(next->begin()->first);
      while (!next->empty() && shard_run(next->begin()->first) == run) {
        days_.insert(days_.end(), next->extract(next->begin()));
      }
    }
    return;
  }
  // Periods added after the days were first asked for come after those there.
  for (Shard& shard : shards_) {
    for (auto& [day, entry] : shard.days) {
      take_in(days_[day], entry);
    }
    shard.days.clear();
  }
}

const std::map<DayNumber, DayEntry>& DayBook::days() const {
  bool any = false;
  for (Shard& shard : shards_) {
    take_in_placed(shard);
    any = any || !shard.days.empty();
  }
  if (any) {
    gather();
  }
  for (auto& [day, kept] : days_) {
    put_in_order(kept);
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
