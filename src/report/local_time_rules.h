#pragma once

#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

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
  /// Whether the offset from UTC changes on the day (else every stretch of it is steady).
  bool changes_on(DayNumber day);

 private:
  struct Moment {
    bool unique = false;
    long offset = 0;
  };
  Moment resolve(DayNumber day, int minute) const;

  std::unordered_map<DayNumber, bool> change_days_;
};

/// The system's rules shared by the threads that read one file: the C library's time zone
/// functions take a lock of their own, so each day is asked once for all, and threads ask for
/// runs of days at a time, not to queue for the lock at every day.
class SharedTimeRules {
 public:
  static constexpr int kRunBits = 8;
  static constexpr DayNumber kRunLength = DayNumber{1} << kRunBits;
  /// For each of the kRunLength days from run * kRunLength on: whether its offset changes.
  std::vector<bool> changes_in_run(DayNumber run);
  bool steady(DayNumber day, int from, int to);

 private:
  std::mutex lock_;
  SystemTimeRules rules_;
};

/// One thread's view of SharedTimeRules: it remembers the days it asked about.
class ThreadTimeRules final : public LocalTimeRules {
 public:
  explicit ThreadTimeRules(SharedTimeRules& shared) : shared_(&shared) {}
  bool steady(DayNumber day, int from, int to) override;

 private:
  SharedTimeRules* shared_;
  std::unordered_map<DayNumber, std::vector<bool>> runs_;
};

}  // namespace netzwach::report
