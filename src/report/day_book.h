#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "report/local_time_rules.h"
#include "report/period.h"

namespace netzwach::report {

/// The piece of a period that falls on one day (periods over midnight are cut there).
struct DayPart {
  std::uint64_t period = 0;  // the period's number within its file
  std::uint64_t start_line = 0;
  std::uint64_t end_line = 0;
  int from = 0;  // minute of the day, 0..1440
  int to = 0;    // 1440 is 24:00
  PeriodState state = PeriodState::kClosed;
  bool starts_here = false;  // the period's own switch-on lies in this part
  bool ends_here = false;    // the period's own switch-off lies in this part
  bool up_to_now = false;    // an open period counted up to the time of the report
  bool time_change = false;  // a change of daylight saving time lies within: length unknown
  bool clock_went_back = false;
  bool counted = false;

  int minutes() const { return counted ? to - from : 0; }
};

struct DayEntry {
  /// In the order of their start in the day (parts with the same start in the order of the file).
  std::vector<DayPart> parts;
  bool anomaly = false;
};

/// How many periods a file held in the chosen range, by what is known of them.
struct PeriodTally {
  std::uint64_t closed = 0;
  std::uint64_t end_unknown = 0;
  std::uint64_t start_unknown = 0;
  std::uint64_t both_unknown = 0;
  std::uint64_t open = 0;
  std::uint64_t end_before_start = 0;
  std::uint64_t clock_wrong = 0;
  std::uint64_t time_change = 0;

  PeriodTally& operator+=(const PeriodTally& other) {
    closed += other.closed;
    end_unknown += other.end_unknown;
    start_unknown += other.start_unknown;
    both_unknown += other.both_unknown;
    open += other.open;
    end_before_start += other.end_before_start;
    clock_wrong += other.clock_wrong;
    time_change += other.time_change;
    return *this;
  }
};

struct BookSettings {
  std::optional<DayNumber> first_day;
  std::optional<DayNumber> last_day;
  /// Count a period still open at the end of the file up to `now`.
  bool count_open = false;
  LocalMinute now;
};

/// Sorts the periods of one file into days. It holds one entry per day shown, not per line.
class DayBook {
 public:
  DayBook(BookSettings settings, LocalTimeRules& rules) : settings_(settings), rules_(&rules) {}
  // It keeps a pointer into its own days.
  DayBook(const DayBook&) = delete;
  DayBook& operator=(const DayBook&) = delete;

  void add(const Period& period);
  /// Marks the day of an anomaly, so the page can highlight it.
  void mark(DayNumber day);
  bool in_range(DayNumber day) const;
  const BookSettings& settings() const { return settings_; }

  /// The days shown, each with its parts in order.
  const std::map<DayNumber, DayEntry>& days() const;
  const PeriodTally& tally() const { return tally_; }
  /// The other stamp, as written, of a period whose part stands at one end only: the switch-off
  /// of a period that ends before its start, the switch-on of one whose clock was wrong.
  std::optional<LocalMinute> other_end(std::uint64_t period) const;

 private:
  enum class Placed : std::uint8_t { kOutOfRange, kPlaced, kOverTimeChange };
  Placed place(DayNumber day, DayPart part);
  void take_in_pending() const;
  DayEntry& entry(DayNumber day) const;
  bool split(const Period& period, LocalMinute start, LocalMinute end, PeriodState state,
             bool up_to_now);

  BookSettings settings_;
  LocalTimeRules* rules_;
  // Days are collected by hash, as a file may hold several machines' protocols joined, whose
  // days come round again and again, and put in order only when asked for. Parts are sorted
  // only then as well: inserting each in its place moved the others.
  mutable std::unordered_map<DayNumber, DayEntry> collected_;
  mutable std::map<DayNumber, DayEntry> days_;
  // Most parts go where the last one went.
  mutable DayEntry* last_ = nullptr;
  mutable DayNumber last_day_ = 0;
  // Parts on their way to their days, in the order of the file.
  struct PendingPart {
    DayNumber day;
    DayPart part;
  };
  static constexpr std::size_t kPendingParts = 4096;
  mutable std::vector<PendingPart> pending_;
  PeriodTally tally_;
  // Few periods have one: kept beside the parts, which stay small.
  std::unordered_map<std::uint64_t, LocalMinute> other_ends_;
};

/// Sums over days: the minutes counted and the switch-offs seen.
struct Totals {
  std::int64_t minutes = 0;
  std::uint64_t switch_offs = 0;
  std::uint64_t periods_counted = 0;

  Totals& operator+=(const Totals& other) {
    minutes += other.minutes;
    switch_offs += other.switch_offs;
    periods_counted += other.periods_counted;
    return *this;
  }
};

Totals day_totals(const DayEntry& day);
/// The first switch-on and the last switch-off of the day, as minutes of the day.
std::optional<int> first_on(const DayEntry& day);
std::optional<int> last_off(const DayEntry& day);

}  // namespace netzwach::report
