/*
 * Finds the switch-offs that several machines had within the same few minutes. All files'
 * switch-offs go into one list sorted by time, which is cut into chains wherever the gap to the
 * next is more than one minute. A chain with enough different machines becomes a common
 * switch-off, and the machines outside it are sorted by what their runs say of that time; a
 * smaller chain is given back to its machines as their own. A machine is known throughout by its
 * place in `files`, which also indexes runs, alone and in_common.
 */
#include "report/room.h"

#include <algorithm>

#include "report/machine_runs.h"

namespace netzwach::report {

namespace {

struct SwitchOff {
  LocalMinute minute;
  std::size_t file = 0;
};

using Chain = std::vector<SwitchOff>::const_iterator;

// The switch-offs that the day sums count, so the room and the files' sums agree.
void add_switch_offs(const DayBook& book, std::size_t file, std::vector<SwitchOff>& out) {
  for (const auto& [day, entry] : book.days()) {
    for (const DayPart& part : entry.parts) {
      if (part.ends_here) {
        // A part that ends at minute 1440 becomes minute 0 of the next day.
        out.push_back(
            SwitchOff{LocalMinute{day + part.to / kMinutesPerDay, part.to % kMinutesPerDay}, file});
      }
    }
  }
}

std::vector<std::size_t> machines_in(Chain from, Chain to) {
  std::vector<std::size_t> machines;
  for (auto it = from; it != to; ++it) {
    machines.push_back(it->file);
  }
  // Sorted and without duplicates: a machine that went off twice in a chain counts once towards
  // `together`, and place_the_others can search by halves.
  std::sort(machines.begin(), machines.end());
  machines.erase(std::unique(machines.begin(), machines.end()), machines.end());
  return machines;
}

void place_the_others(CommonSwitchOff& common, const std::vector<MachineRuns>& runs) {
  for (std::size_t file = 0; file < runs.size(); ++file) {
    if (std::binary_search(common.machines.begin(), common.machines.end(), file)) {
      continue;
    }
    switch (runs[file].during(common.first.absolute(), common.last.absolute())) {
      case Presence::kRanOn:
        common.ran_on.push_back(file);
        break;
      case Presence::kWasOff:
        common.were_off.push_back(file);
        break;
      case Presence::kUnknown:
        common.unknown.push_back(file);
        break;
    }
  }
}

// A chain of switch-offs, each within a minute of the one before: common when enough machines
// share it, else each machine's own.
void take_chain(Room& room, Chain chain, Chain end, const std::vector<MachineRuns>& runs) {
  std::vector<std::size_t> machines = machines_in(chain, end);
  if (machines.size() < static_cast<std::size_t>(room.together)) {
    for (auto it = chain; it != end; ++it) {
      room.alone[it->file].push_back(it->minute);
    }
    return;
  }
  // Has to come before `machines` is moved into the common switch-off below.
  for (const std::size_t file : machines) {
    ++room.in_common[file];
  }
  CommonSwitchOff& common = room.common.emplace_back(
      CommonSwitchOff{chain->minute, std::prev(end)->minute, std::move(machines), {}, {}, {}});
  place_the_others(common, runs);
}

}  // namespace

Room find_room(const std::vector<const FileReport*>& files, int together) {
  Room room;
  room.together = together;
  room.alone.resize(files.size());
  room.in_common.assign(files.size(), 0);
  std::vector<SwitchOff> offs;
  std::vector<MachineRuns> runs;
  for (std::size_t file = 0; file < files.size(); ++file) {
    add_switch_offs(files[file]->book, file, offs);
    runs.emplace_back(files[file]->book);
  }
  std::stable_sort(offs.begin(), offs.end(), [](const SwitchOff& a, const SwitchOff& b) {
    return a.minute.absolute() < b.minute.absolute();
  });
  for (auto chain = offs.cbegin(); chain != offs.cend();) {
    auto end = std::next(chain);
    // The gap is measured from the previous switch-off, not from the chain's first: 17:30, 17:31
    // and 17:32 form one chain, and 17:34 starts another.
    while (end != offs.cend() && end->minute.absolute() - std::prev(end)->minute.absolute() <= 1) {
      ++end;
    }
    take_chain(room, chain, end, runs);
    chain = end;
  }
  return room;
}

}  // namespace netzwach::report
