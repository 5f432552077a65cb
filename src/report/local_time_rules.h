#pragma once

#include <optional>
#include <unordered_map>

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

/// The rules of the process's local time zone (TZ, else /etc/localtime).
class SystemTimeRules final : public LocalTimeRules {
 public:
  bool steady(DayNumber day, int from, int to) override;

 private:
  struct Moment {
    bool unique = false;
    long offset = 0;
  };
  Moment resolve(DayNumber day, int minute) const;
  bool changes_on(DayNumber day);

  std::unordered_map<DayNumber, bool> change_days_;
};

}  // namespace netzwach::report
