#pragma once

#include <cstdint>
#include <vector>

#include "report/day_book.h"

namespace netzwach::report {

/// What a machine's protocol says of a stretch of the room's minutes.
enum class Presence : std::uint8_t { kRanOn, kWasOff, kUnknown };

/// When one machine ran, as far as its protocol knows, from the days its file shows: runs with
/// both ends known, and the stretches where an end is unknown (after an error record, a wrong
/// clock or a period still open), in which it may or may not have run.
class MachineRuns {
 public:
  explicit MachineRuns(const DayBook& book);

  /// Running through all of `first` to `last` (absolute minutes, both included), off all the
  /// while, or either may be.
  Presence during(std::int64_t first, std::int64_t last) const;

 private:
  struct Stretch {
    std::int64_t from = 0;
    std::int64_t to = 0;
  };
  std::vector<Stretch> known_;
  std::vector<Stretch> maybe_;
  // The latest end among maybe_[0..i]: the stretches may overlap where a clock was wrong.
  std::vector<std::int64_t> maybe_reach_;
};

}  // namespace netzwach::report
