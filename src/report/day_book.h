#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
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
  /// A part came before one already there; DayBook::days() puts them in order.
  bool unordered = false;
};

/// How many periods a file held in the chosen range, by what is known of them.
struct PeriodTally {
  std::uint64_t closed = 0;
  std::uint64_t end_unknown = 0;
  std::uint64_t start_unknown = 0;
  std::uint64_t both_unknown = 0;
  std::uint64_t open = 0;
  std::uint64_t end_before_start = 0;
  std::uint64_t time_change = 0;

  PeriodTally& operator+=(const PeriodTally& other) {
    closed += other.closed;
    end_unknown += other.end_unknown;
    start_unknown += other.start_unknown;
    both_unknown += other.both_unknown;
    open += other.open;
    end_before_start += other.end_before_start;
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
/// Its days are kept in shards, each of runs of days of its own, so that the books of a file's
/// parts are taken in on several threads at once, each thread with its own shard.
class DayBook {
 public:
  DayBook(BookSettings settings, LocalTimeRules& rules, std::size_t shards = 1)
      : settings_(settings), rules_(&rules), shards_(std::max<std::size_t>(shards, 1)) {}

  void add(const Period& period);
  std::size_t shards() const { return shards_.size(); }
  /// Takes in what falls into shard `shard` of the book of a part of the file that follows
  /// what this book holds, whose periods are numbered from 1 after `periods_before` of this
  /// file; `later` has as many shards and is only read. Threads may take in different shards
  /// at once.
  void absorb_shard(std::size_t shard, DayBook& later, std::uint64_t periods_before);
  /// Takes in the counts of such a part's periods.
  void absorb_tally(const DayBook& later) { tally_ += later.tally_; }
  /// Puts the parts of each day of a shard in order; threads may do so for different shards.
  void order_shard(std::size_t shard);
  /// Marks the day of an anomaly, so the page can highlight it.
  void mark(DayNumber day);
  bool in_range(DayNumber day) const;
  const BookSettings& settings() const { return settings_; }
  LocalTimeRules& rules() const { return *rules_; }

  /// The days shown, each with its parts in order.
  const std::map<DayNumber, DayEntry>& days() const;
  const PeriodTally& tally() const { return tally_; }

 private:
  const DayPart* place(DayNumber day, DayPart part);
  std::size_t shard_of(DayNumber day) const;
  struct Shard;
  static void take_in_placed(Shard& shard);
  void gather() const;
  bool split(const Period& period, LocalMinute start, LocalMinute end, PeriodState state,
             bool up_to_now);

  using Days = std::map<DayNumber, DayEntry>;

  BookSettings settings_;
  LocalTimeRules* rules_;
  struct Placed {
    DayNumber day;
    DayPart part;
  };
  struct Shard {
    Days days;
    // What add() and mark() gave, in the order of the file; the days are made of it only when
    // asked for or taken in, so a part's book costs no entry per day.
    std::vector<Placed> placed;
    std::vector<DayNumber> marked;
  };
  mutable std::vector<Shard> shards_;
  // All days in order, made from the shards when first asked for. Parts are sorted only then:
  // several machines' protocols joined in one file put every day's parts out of order, and
  // inserting each in its place moved the others.
  mutable Days days_;
  PeriodTally tally_;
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
