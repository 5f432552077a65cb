#pragma once

#include <ctime>
#include <memory>
#include <mutex>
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

/// The offsets from UTC of the process's local time zone (TZ, else /etc/localtime) over a run
/// of days, asked of the C library once: its time functions take a lock and, past the zone's
/// table, parse the zone's rule anew at every call, so a report asks them a few times per run
/// and works out each day's minutes from what they said.
class ZoneRun {
 public:
  static constexpr int kBits = 8;
  static constexpr DayNumber kLength = DayNumber{1} << kBits;

  /// The run of days from run * kLength on.
  explicit ZoneRun(DayNumber run);
  /// The run a day lies in (rounds down for days before 1970).
  static DayNumber run_of(DayNumber day) { return day >> kBits; }

  /// Whether the offset from UTC changes on the day (else every stretch of it is steady).
  bool changes_on(DayNumber day) const;
  bool steady(DayNumber day, int from, int to) const;

 private:
  struct Moment {
    bool unique = false;
    long offset = 0;
  };
  struct Change {
    std::time_t at = 0;  // the first second of the new offset
    long offset = 0;     // the new offset
  };
  long offset_at(std::time_t moment) const;
  Moment resolve(DayNumber day, int minute) const;

  DayNumber first_day_;
  bool known_ = true;  // the C library could tell every offset asked for
  long first_offset_ = 0;
  std::vector<Change> changes_;
  std::vector<long> offsets_;      // each offset of the run once
  std::vector<bool> change_days_;  // per day of the run
};

/// The rules of the process's local time zone, for one thread.
class SystemTimeRules final : public LocalTimeRules {
 public:
  bool steady(DayNumber day, int from, int to) override { return run(day).steady(day, from, to); }
  bool changes_on(DayNumber day) { return run(day).changes_on(day); }
  /// The run a day lies in; it stays as long as this.
  const ZoneRun& run(DayNumber day);

 private:
  std::unordered_map<DayNumber, std::unique_ptr<const ZoneRun>> runs_;
};

/// The system's rules shared by the threads that read one file: each run of days is asked of
/// the C library once for all.
class SharedTimeRules {
 public:
  const ZoneRun& run(DayNumber day);

 private:
  std::mutex lock_;
  SystemTimeRules rules_;
};

/// One thread's view of SharedTimeRules: it remembers the runs it asked about.
class ThreadTimeRules final : public LocalTimeRules {
 public:
  explicit ThreadTimeRules(SharedTimeRules& shared) : shared_(&shared) {}
  bool steady(DayNumber day, int from, int to) override;

 private:
  SharedTimeRules* shared_;
  std::unordered_map<DayNumber, const ZoneRun*> runs_;
  // Periods come in the order of their days: mostly the run asked about last.
  DayNumber last_run_ = 0;
  const ZoneRun* last_ = nullptr;
};

}  // namespace netzwach::report
