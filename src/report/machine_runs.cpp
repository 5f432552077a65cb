#include "report/machine_runs.h"

#include <algorithm>
#include <limits>

namespace netzwach::report {

namespace {

constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max() / 2;

enum class Ends : std::uint8_t { kBoth, kEndUnknown, kStartUnknown };

struct Item {
  std::int64_t from = 0;
  std::int64_t to = 0;
  Ends ends = Ends::kBoth;
};

Ends known_ends(const DayPart& part) {
  switch (part.state) {
    case PeriodState::kClosed:
      return Ends::kBoth;
    case PeriodState::kOpen:
      return part.counted ? Ends::kBoth : Ends::kEndUnknown;
    case PeriodState::kStartUnknown:
    case PeriodState::kClockWrong:
      return Ends::kStartUnknown;
    default:
      // The end is unknown, or lies before the start after the clock was set back.
      return Ends::kEndUnknown;
  }
}

// Every part of the file in time order: the days are in order, and so are the parts of a day.
std::vector<Item> items_of(const DayBook& book) {
  std::vector<Item> items;
  for (const auto& [day, entry] : book.days()) {
    const std::int64_t base = std::int64_t{day} * kMinutesPerDay;
    for (const DayPart& part : entry.parts) {
      items.push_back(Item{base + part.from, base + part.to, known_ends(part)});
    }
  }
  return items;
}

}  // namespace

MachineRuns::MachineRuns(const DayBook& book) {
  const std::vector<Item> items = items_of(book);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    switch (item.ends) {
      case Ends::kBoth:
        // A period over midnight comes as one part a day, each ending where the next begins.
        if (!known_.empty() && known_.back().to >= item.from) {
          known_.back().to = std::max(known_.back().to, item.to);
        } else {
          known_.push_back(Stretch{item.from, item.to});
        }
        break;
      case Ends::kEndUnknown:
        // It ran from its switch-on until some time before whatever the file shows next.
        maybe_.push_back(Stretch{item.from, i + 1 < items.size()
                                                ? std::max(item.from, items[i + 1].from - 1)
                                                : kForever});
        break;
      case Ends::kStartUnknown:
        maybe_.push_back(
            Stretch{i > 0 ? std::min(item.to, items[i - 1].to + 1) : -kForever, item.to});
        break;
    }
  }
  std::sort(maybe_.begin(), maybe_.end(),
            [](const Stretch& a, const Stretch& b) { return a.from < b.from; });
  std::int64_t reach = -kForever;
  for (const Stretch& stretch : maybe_) {
    reach = std::max(reach, stretch.to);
    maybe_reach_.push_back(reach);
  }
}

Presence MachineRuns::during(std::int64_t first, std::int64_t last) const {
  const auto from_after = [](std::int64_t minute, const Stretch& s) { return minute < s.from; };
  const auto known = std::upper_bound(known_.begin(), known_.end(), first, from_after);
  if (known != known_.begin() && std::prev(known)->to >= last) {
    return Presence::kRanOn;
  }
  const auto maybe = std::upper_bound(maybe_.begin(), maybe_.end(), last, from_after);
  if (maybe != maybe_.begin() &&
      maybe_reach_[static_cast<std::size_t>(std::distance(maybe_.begin(), maybe) - 1)] >= first) {
    return Presence::kUnknown;
  }
  return Presence::kWasOff;
}

}  // namespace netzwach::report
