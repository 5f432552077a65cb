#pragma once

#include <string>
#include <string_view>

#include "report/day_book.h"

/// The words and figures that every output shows for a day part.
namespace netzwach::report {

/// "07:58–17:31", "07:55–?", "?–16:47", "08:02–" (open).
std::string part_span(const DayPart& part);
/// Appends part_span(part) without a string of its own (the text table needs speed).
void append_part_span(std::string& out, const DayPart& part);
/// "9:33" for a counted part, "?" where a change of daylight saving time makes it unknown.
std::string part_duration(const DayPart& part);
void append_part_duration(std::string& out, const DayPart& part);
/// The most important remark, at most 16 columns: "Ende unbekannt", "offen", ...
std::string part_remark(const DayPart& part);
std::string_view part_remark_text(const DayPart& part);
/// The sentence under the sums, on what they count (`counted`: "Minuten" or "Zeiträume"):
/// with `count_open`, that an open period counts up to now; where `tally` has periods whose
/// clock was wrong at boot, that those do not count.
std::string sums_sentence(const PeriodTally& tally, bool count_open, std::string_view counted);
/// A fixed key for machine-read outputs: "abgeschlossen", "ende_unbekannt", ...
std::string_view state_key(PeriodState state);

}  // namespace netzwach::report
