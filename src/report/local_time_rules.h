#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/clock.h"
#include "report/calendar.h"

namespace netzwach::report {

/// Whether wall-clock minutes can be subtracted: a change of daylight saving time between them
/// (or a minute that the change skips or repeats) makes the length of a stretch unknown.
class LocalTimeRules {
 public:
  virtual ~LocalTimeRules() = default;
  /// True when the local clock runs at one offset from UTC from minute `from` to minute `to`
  /// (0..1440) of the day and both ends name one moment each.
  virtual bool steady(DayNumber day, int from, int to) = 0;
};

/// The rules of the local time zone as the clock tells them: its offset from UTC near each
/// day, asked once per day; only on a day near which the offset changes are the day's
/// minutes looked at one by one.
class ZoneDays final : public LocalTimeRules {
 public:
  explicit ZoneDays(platform::Clock& clock) : clock_(&clock) {}
  bool steady(DayNumber day, int from, int to) override;

 private:
  struct Moment {
    bool unique = false;
    std::int32_t offset = 0;
  };
  std::int32_t offset_near(DayNumber day);
  bool offset_changes_near(DayNumber day);
  Moment resolve(DayNumber day, int minute);

  platform::Clock* clock_;
  std::unordered_map<DayNumber, std::int32_t> offsets_;
  // Periods come in the order of their days: mostly the day asked about last.
  DayNumber last_day_ = 0;
  bool last_changes_ = true;
  bool last_known_ = false;
};

}  // namespace netzwach::report
