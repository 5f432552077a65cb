#include "report/local_time_rules.h"

#include <ctime>

namespace netzwach::report {

namespace {

std::tm wall_clock(DayNumber day, int minute, int isdst) {
  const CivilDate date = civil_date(day);
  std::tm fields{};
  fields.tm_year = date.year - 1900;
  fields.tm_mon = date.month - 1;
  fields.tm_mday = date.day;
  fields.tm_hour = minute / 60;
  fields.tm_min = minute % 60;
  fields.tm_isdst = isdst;
  return fields;
}

bool same_wall_clock(const std::tm& a, const std::tm& b) {
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
         a.tm_hour == b.tm_hour && a.tm_min == b.tm_min;
}

}  // namespace

SystemTimeRules::Moment SystemTimeRules::resolve(DayNumber day, int minute) const {
  if (minute >= 1440) {
    day += minute / 1440;
    minute %= 1440;
  }
  // A wall-clock minute names one moment when exactly one reading of it (standard or summer
  // time) comes back unchanged from the zone: none in a skipped hour, two in a repeated one.
  Moment moment;
  int found = 0;
  std::time_t first = 0;
  for (const int isdst : {0, 1}) {
    const std::tm asked = wall_clock(day, minute, isdst);
    std::tm normalised = asked;
    const std::time_t utc = std::mktime(&normalised);
    std::tm back{};
    if (utc == static_cast<std::time_t>(-1) || localtime_r(&utc, &back) == nullptr ||
        !same_wall_clock(asked, back)) {
      continue;
    }
    if (found == 0 || utc != first) {
      ++found;
      first = found == 1 ? utc : first;
      moment.offset = back.tm_gmtoff;
    }
  }
  moment.unique = found == 1;
  return moment;
}

bool SystemTimeRules::changes_on(DayNumber day) {
  const auto cached = change_days_.find(day);
  if (cached != change_days_.end()) {
    return cached->second;
  }
  // Local offsets lie within 14 hours of UTC, so the local day lies within these two moments.
  // One offset at both (no zone changes twice within two days) means none changes in between;
  // localtime_r is cheap, unlike mktime, which reads the zone anew at every call.
  constexpr std::time_t kDay = 86400;
  constexpr std::time_t kMaxOffset = std::time_t{14} * 3600;
  const std::time_t before = static_cast<std::time_t>(day) * kDay - kMaxOffset;
  const std::time_t after = static_cast<std::time_t>(day + 1) * kDay + kMaxOffset;
  std::tm at_before{};
  std::tm at_after{};
  bool changes =
      localtime_r(&before, &at_before) == nullptr || localtime_r(&after, &at_after) == nullptr ||
      at_before.tm_gmtoff != at_after.tm_gmtoff || at_before.tm_isdst != at_after.tm_isdst;
  if (changes) {
    const Moment start = resolve(day, 0);
    const Moment end = resolve(day + 1, 0);
    // The wide window also takes in the neighbours' changes; only this day's count.
    changes = !start.unique || !end.unique || start.offset != end.offset;
  }
  change_days_.emplace(day, changes);
  return changes;
}

bool SystemTimeRules::steady(DayNumber day, int from, int to) {
  if (!changes_on(day)) {
    return true;
  }
  const Moment start = resolve(day, from);
  const Moment end = resolve(day, to);
  return start.unique && end.unique && start.offset == end.offset;
}

std::vector<bool> SharedTimeRules::changes_in_run(DayNumber run) {
  const std::lock_guard<std::mutex> hold(lock_);
  std::vector<bool> changes(kRunLength);
  for (DayNumber i = 0; i < kRunLength; ++i) {
    changes[static_cast<std::size_t>(i)] = rules_.changes_on(run * kRunLength + i);
  }
  return changes;
}

bool SharedTimeRules::steady(DayNumber day, int from, int to) {
  const std::lock_guard<std::mutex> hold(lock_);
  return rules_.steady(day, from, to);
}

bool ThreadTimeRules::steady(DayNumber day, int from, int to) {
  const DayNumber run = day >> SharedTimeRules::kRunBits;  // rounds down for days before 1970
  auto known = runs_.find(run);
  if (known == runs_.end()) {
    known = runs_.emplace(run, shared_->changes_in_run(run)).first;
  }
  const auto index = static_cast<std::size_t>(day - run * SharedTimeRules::kRunLength);
  return !known->second[index] || shared_->steady(day, from, to);
}

}  // namespace netzwach::report
