#pragma once

#include <array>
#include <cstdint>
#include <memory>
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

/// The rules of the local time zone as the clock tells them: its offset from UTC near the
/// days, asked once for every second day and kept; only on a day whose offset changes are its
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
  // What is known of a day: the offset near its start (asked for every second day), and
  // whether the offset changes on it.
  struct Day {
    std::int32_t offset = 0;
    bool offset_known = false;
    bool change_known = false;
    bool changes = false;
  };
  static constexpr int kBlockBits = 8;
  using Block = std::array<Day, std::size_t{1} << kBlockBits>;

  Day& day_entry(DayNumber day);
  std::int32_t offset_near(DayNumber day);
  bool offset_changes_on(DayNumber day);
  Moment resolve(DayNumber day, int minute);

  platform::Clock* clock_;
  // Days in blocks, so that the days of a period, which lie side by side, share one look-up.
  std::unordered_map<DayNumber, std::unique_ptr<Block>> blocks_;
  DayNumber last_block_ = 0;
  Block* last_ = nullptr;
};

}  // namespace netzwach::report
