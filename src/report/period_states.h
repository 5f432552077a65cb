#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "report/day_book.h"
#include "report/period.h"

/// What every output shows of a period's state, one row each, so that a new state is one line.
namespace netzwach::report {

/// How the end of a part's span is shown.
enum class EndShown : std::uint8_t {
  kTime,
  /// The end's time where the part is counted (an open period counted up to now), else nothing.
  kTimeWhenCounted,
  kUnknown,
};

/// How a part's bar is drawn on the timeline where only one end is known.
enum class BarShape : std::uint8_t {
  kAsIs,
  /// A short stub after the known start, with "?" after it.
  kStubAfterStart,
  /// A short stub before the known end, with "?" before it.
  kStubBeforeEnd,
  /// An open period: up to midnight or now, with an arrow.
  kOpen,
};

struct PeriodStateRow {
  PeriodState state;
  /// The fixed key of machine-read outputs and the page's class: "abgeschlossen", ...
  std::string_view key;
  /// The remark of a part in this state; empty where the part's place in its days tells it.
  std::string_view remark;
  /// The words after the count in the text report's sums: "mit unbekanntem Ende", ...
  std::string_view tally_words;
  std::uint64_t PeriodTally::*count;
  bool start_known;
  EndShown end;
  BarShape bar;
};

/// In the order the sums list them.
inline constexpr std::array<PeriodStateRow, 7> kPeriodStates{{
    {PeriodState::kClosed, "abgeschlossen", "", "abgeschlossen", &PeriodTally::closed, true,
     EndShown::kTime, BarShape::kAsIs},
    {PeriodState::kEndUnknown, "ende_unbekannt", "Ende unbekannt", "mit unbekanntem Ende",
     &PeriodTally::end_unknown, true, EndShown::kUnknown, BarShape::kStubAfterStart},
    {PeriodState::kStartUnknown, "beginn_unbekannt", "Beginn unbekannt", "mit unbekanntem Beginn",
     &PeriodTally::start_unknown, false, EndShown::kTime, BarShape::kStubBeforeEnd},
    {PeriodState::kBothUnknown, "zeiten_unbekannt", "Zeiten unbekannt", "ohne bekannte Zeiten",
     &PeriodTally::both_unknown, false, EndShown::kUnknown, BarShape::kAsIs},
    {PeriodState::kEndBeforeStart, "aus_vor_an", "Aus vor An",
     "mit Ausschaltzeit vor der Einschaltzeit", &PeriodTally::end_before_start, true,
     EndShown::kUnknown, BarShape::kStubAfterStart},
    {PeriodState::kClockWrong, "uhr_falsch", "Uhr falsch?", "mit falscher Uhr beim Start",
     &PeriodTally::clock_wrong, false, EndShown::kTime, BarShape::kStubBeforeEnd},
    {PeriodState::kOpen, "offen", "offen", "offen", &PeriodTally::open, true,
     EndShown::kTimeWhenCounted, BarShape::kOpen},
}};

/// The tally of periods over a change of daylight saving time, which is no state of its own.
inline constexpr std::string_view kTimeChangeKey = "zeitumstellung";
inline constexpr std::string_view kTimeChangeTallyWords = "über eine Zeitumstellung";

constexpr const PeriodStateRow& row_of(PeriodState state) {
  for (const PeriodStateRow& row : kPeriodStates) {
    if (row.state == state) {
      return row;
    }
  }
  return kPeriodStates.front();
}

/// Whether a part in `state` shows its end's time.
constexpr bool end_known(PeriodState state, bool counted) {
  const EndShown end = row_of(state).end;
  return end == EndShown::kTime || (end == EndShown::kTimeWhenCounted && counted);
}

namespace detail {
constexpr bool every_state_once() {
  for (std::size_t i = 0; i < kPeriodStates.size(); ++i) {
    if (row_of(static_cast<PeriodState>(i)).state != static_cast<PeriodState>(i)) {
      return false;
    }
  }
  return true;
}
}  // namespace detail
static_assert(detail::every_state_once(), "every period state needs its row");

}  // namespace netzwach::report
