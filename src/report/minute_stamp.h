#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "report/calendar.h"

/// The minute stamps of the protocol ("MM-DD-YYYY HH:MM", local time) as numbers.
namespace netzwach::report {

inline constexpr int kMinutesPerDay = 1440;

/// A minute of local wall-clock time. Hour 24 is stored as 00:00 of the next day.
struct LocalMinute {
  DayNumber day = 0;
  int minute = 0;  // 0..1439

  std::int64_t absolute() const { return static_cast<std::int64_t>(day) * kMinutesPerDay + minute; }
  friend bool operator==(const LocalMinute&, const LocalMinute&) = default;
};

enum class StampCheck {
  kValid,
  /// Not of the form MM-DD-YYYY HH:MM at all.
  kNotAStamp,
  /// Of that form, but no day or time that exists (13-01-2005, 02-30-2005, 25:00, 24:30).
  kImpossible,
};

struct ParsedStamp {
  StampCheck check = StampCheck::kNotAStamp;
  LocalMinute minute;
};

/// Reads a stamp of exactly 16 characters; hour 24 is taken only with minute 00, as the clock
/// writes it in the last half second of a day.
ParsedStamp parse_minute_stamp(std::string_view text);

/// Like parse_minute_stamp for a stamp whose date text is known to name `day` (and to be a
/// possible date): only the time is read.
ParsedStamp parse_time_of(std::string_view text, DayNumber day);

/// Appends "2005-01-10 07:58" to `out`, without a string of its own (the CSV rows need speed).
void append_iso_stamp(std::string& out, const LocalMinute& minute);
/// "01-10-2005 07:58", as the protocol writes it.
std::string protocol_stamp(const LocalMinute& minute);
/// "07:58"; 1440 gives "24:00".
std::string clock_time(int minute_of_day);
void append_clock_time(std::string& out, int minute_of_day);
/// "9:33"; negative values never occur in totals.
std::string hours_minutes(std::int64_t minutes);
void append_hours_minutes(std::string& out, std::int64_t minutes);

}  // namespace netzwach::report
