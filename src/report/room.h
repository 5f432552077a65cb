#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "report/file_report.h"
#include "report/minute_stamp.h"

/// The switch-offs that the machines of a room had together: one protocol file per machine,
/// its switch-offs taken from the days the report already keeps, grouped once every file is
/// read.
namespace netzwach::report {

/// A chain of switch-offs, each at most one minute after the one before, of at least the
/// chosen number of machines. On a switched mains line this is the room's evening switch-off
/// as often as a power failure: the protocol knows only the minute.
struct CommonSwitchOff {
  LocalMinute first;
  LocalMinute last;
  /// Places in the report's list of files, in its order.
  std::vector<std::size_t> machines;
  /// The other machines: running through it, off at the time, or not known to be either.
  std::vector<std::size_t> ran_on;
  std::vector<std::size_t> were_off;
  std::vector<std::size_t> unknown;
};

struct Room {
  int together = 2;
  std::vector<CommonSwitchOff> common;
  /// Per file: its switch-offs in no common one, in time order.
  std::vector<std::vector<LocalMinute>> alone;
  /// Per file: in how many common ones it was.
  std::vector<std::uint64_t> in_common;
};

/// The room of `files`, a common switch-off taking `together` machines or more.
Room find_room(const std::vector<const FileReport*>& files, int together);

}  // namespace netzwach::report
