#include "report/local_time_rules.h"

#include <algorithm>
#include <optional>

namespace netzwach::report {

namespace {

constexpr std::time_t kDay = 86400;
// Local offsets lie within 14 hours of UTC: the moments of a run's wall-clock minutes lie
// within this much of them.
constexpr std::time_t kMaxOffset = std::time_t{14} * 3600;
// The zone is asked every two days; no zone changes twice within two days.
constexpr std::time_t kStep = 2 * kDay;

std::optional<long> offset_from_library(std::time_t moment) {
  std::tm fields{};
  if (localtime_r(&moment, &fields) == nullptr) {
    return std::nullopt;
  }
  return fields.tm_gmtoff;
}

}  // namespace

ZoneRun::ZoneRun(DayNumber run) : first_day_(run * kLength), change_days_(kLength) {
  const std::time_t first = static_cast<std::time_t>(first_day_) * kDay - kMaxOffset;
  const std::time_t last = static_cast<std::time_t>(first_day_ + kLength) * kDay + kMaxOffset;
  const std::optional<long> at_first = offset_from_library(first);
  known_ = at_first.has_value();
  long offset = at_first.value_or(0);
  first_offset_ = offset;
  offsets_.push_back(offset);
  for (std::time_t from = first; known_ && from < last; from += kStep) {
    const std::time_t to = std::min(from + kStep, last);
    std::optional<long> at_to = offset_from_library(to);
    if (!at_to) {
      known_ = false;
      break;
    }
    if (*at_to == offset) {
      continue;
    }
    // The change lies in (from, to]: halve until its first second is found.
    std::time_t before = from;
    std::time_t after = to;
    long offset_after = *at_to;
    while (after - before > 1) {
      const std::time_t middle = before + (after - before) / 2;
      const std::optional<long> at_middle = offset_from_library(middle);
      if (!at_middle) {
        known_ = false;
        break;
      }
      if (*at_middle == offset) {
        before = middle;
      } else {
        after = middle;
        offset_after = *at_middle;
      }
    }
    changes_.push_back(Change{after, offset_after});
    if (std::find(offsets_.begin(), offsets_.end(), offset_after) == offsets_.end()) {
      offsets_.push_back(offset_after);
    }
    offset = offset_after;
    // What came after the change up to `to` may differ once more; ask from the change on.
    if (*at_to != offset_after) {
      from = after - kStep;
    }
  }
  for (DayNumber i = 0; i < kLength; ++i) {
    const DayNumber day = first_day_ + i;
    const Moment start = resolve(day, 0);
    const Moment end = resolve(day + 1, 0);
    change_days_[static_cast<std::size_t>(i)] =
        !start.unique || !end.unique || start.offset != end.offset;
  }
}

long ZoneRun::offset_at(std::time_t moment) const {
  long offset = first_offset_;
  for (const Change& change : changes_) {
    if (moment < change.at) {
      break;
    }
    offset = change.offset;
  }
  return offset;
}

// A wall-clock minute names one moment when exactly one of the zone's offsets, taken from it,
// gives a moment at which the zone has that offset: none in a skipped hour, two in a repeated
// one.
ZoneRun::Moment ZoneRun::resolve(DayNumber day, int minute) const {
  Moment moment;
  if (!known_) {
    return moment;
  }
  const std::time_t wall = static_cast<std::time_t>(day) * kDay + std::time_t{minute} * 60;
  int found = 0;
  for (const long offset : offsets_) {
    if (offset_at(wall - offset) == offset) {
      ++found;
      moment.offset = offset;
    }
  }
  moment.unique = found == 1;
  return moment;
}

bool ZoneRun::changes_on(DayNumber day) const {
  return change_days_[static_cast<std::size_t>(day - first_day_)];
}

bool ZoneRun::steady(DayNumber day, int from, int to) const {
  if (!changes_on(day)) {
    return true;
  }
  const Moment start = resolve(day, from);
  const Moment end = resolve(day, to);
  return start.unique && end.unique && start.offset == end.offset;
}

const ZoneRun& SystemTimeRules::run(DayNumber day) {
  const DayNumber run = ZoneRun::run_of(day);
  std::unique_ptr<const ZoneRun>& known = runs_[run];
  if (!known) {
    known = std::make_unique<const ZoneRun>(run);
  }
  return *known;
}

const ZoneRun& SharedTimeRules::run(DayNumber day) {
  const std::lock_guard<std::mutex> hold(lock_);
  return rules_.run(day);
}

bool ThreadTimeRules::steady(DayNumber day, int from, int to) {
  const DayNumber run = ZoneRun::run_of(day);
  if (last_ == nullptr || run != last_run_) {
    auto known = runs_.find(run);
    if (known == runs_.end()) {
      known = runs_.emplace(run, &shared_->run(day)).first;
    }
    last_run_ = run;
    last_ = known->second;
  }
  return last_->steady(day, from, to);
}

}  // namespace netzwach::report
