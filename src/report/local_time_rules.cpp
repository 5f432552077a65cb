#include "report/local_time_rules.h"

#include <algorithm>
#include <array>

#include "report/minute_stamp.h"

namespace netzwach::report {

namespace {

constexpr std::int64_t kDay = 86400;
// Local offsets lie within 14 hours of UTC: the moments of a day's wall-clock minutes lie
// within this much of the day's UTC span.
constexpr std::int64_t kMaxOffset = std::int64_t{14} * 3600;
// The zone is asked every second day, kMaxOffset before that day's UTC midnight: a day's
// wall-clock minutes lie between the sample of its even day (itself or the day before) and the
// sample four days later. No zone changes its offset twice within two days, so equal samples
// mean one offset all through.
constexpr DayNumber kSampleStep = 2;
constexpr DayNumber kSamples = 3;

DayNumber sampled_day(DayNumber day) {
  return day - (day % kSampleStep + kSampleStep) % kSampleStep;
}

platform::Instant instant_of(std::int64_t seconds) {
  return seconds * platform::kInstantsPerSecond;
}

}  // namespace

ZoneDays::Day& ZoneDays::day_entry(DayNumber day) {
  const DayNumber block = day >> kBlockBits;  // rounds down for days before 1970
  if (last_ == nullptr || block != last_block_) {
    std::unique_ptr<Block>& known = blocks_[block];
    if (!known) {
      known = std::make_unique<Block>();
    }
    last_block_ = block;
    last_ = known.get();
  }
  return (*last_)[static_cast<std::size_t>(day - (block << kBlockBits))];
}

std::int32_t ZoneDays::offset_near(DayNumber day) {
  Day& entry = day_entry(day);
  if (!entry.offset_known) {
    entry.offset =
        clock_->local(instant_of(std::int64_t{day} * kDay - kMaxOffset)).utc_offset_seconds;
    entry.offset_known = true;
  }
  return entry.offset;
}

bool ZoneDays::offset_changes_on(DayNumber day) {
  Day& entry = day_entry(day);
  if (entry.change_known) {
    return entry.changes;
  }
  const DayNumber first_sample = sampled_day(day);
  const std::int32_t first = offset_near(first_sample);
  bool changes = false;
  for (DayNumber next = 1; next < kSamples; ++next) {
    changes = changes || offset_near(first_sample + next * kSampleStep) != first;
  }
  if (changes) {
    // Near a change: the day itself changes only when its midnights differ. A zone changes
    // its offset at most once a day, so a day with like midnights is steady all through.
    const Moment start = resolve(day, 0);
    const Moment end = resolve(day, kMinutesPerDay);
    changes = !start.unique || !end.unique || start.offset != end.offset;
  }
  // The look-ups may have moved to another block: find the day's entry again.
  Day& same = day_entry(day);
  same.changes = changes;
  same.change_known = true;
  return changes;
}

// A wall-clock minute names one moment when exactly one of the offsets near its day, taken
// from it, gives a moment at which the zone has that offset: none in a skipped hour, two in a
// repeated one.
ZoneDays::Moment ZoneDays::resolve(DayNumber day, int minute) {
  std::array<std::int32_t, kSamples> offsets{};
  const DayNumber first_sample = sampled_day(day);
  for (DayNumber i = 0; i < kSamples; ++i) {
    offsets[static_cast<std::size_t>(i)] = offset_near(first_sample + i * kSampleStep);
  }
  std::sort(offsets.begin(), offsets.end());
  const auto distinct = std::unique(offsets.begin(), offsets.end());
  const std::int64_t wall = std::int64_t{day} * kDay + std::int64_t{minute} * 60;
  Moment moment;
  int found = 0;
  for (auto offset = offsets.begin(); offset != distinct; ++offset) {
    if (clock_->local(instant_of(wall - *offset)).utc_offset_seconds == *offset) {
      ++found;
      moment.offset = *offset;
    }
  }
  moment.unique = found == 1;
  return moment;
}

bool ZoneDays::steady(DayNumber day, int from, int to) {
  if (!offset_changes_on(day)) {
    return true;
  }
  const Moment start = resolve(day, from);
  const Moment end = resolve(day, to);
  return start.unique && end.unique && start.offset == end.offset;
}

}  // namespace netzwach::report
