#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// The minute stamp of the protocol, "MM-DD-YYYY HH:MM" in local time: the log writes it, the
/// report reads it.
namespace netzwach::protocol {

inline constexpr std::size_t kStampLength = 16;
/// "MM-DD-YYYY", the stamp's first part.
inline constexpr std::size_t kStampDateLength = 10;

/// The numbers a stamp shows, as written: neither checked nor carried (hour 24 stays 24).
struct StampFields {
  unsigned month = 1;
  unsigned day = 1;
  unsigned year = 1980;
  unsigned hour = 0;
  unsigned minute = 0;
};

/// The last two decimal digits of `value`.
void append_two_digits(std::string& out, unsigned value);
/// "MM-DD-YYYY"; the year with four digits.
void append_stamp_date(std::string& out, unsigned month, unsigned day, unsigned year);
/// "HH:MM"
void append_stamp_time(std::string& out, unsigned hour, unsigned minute);
/// The whole stamp.
void append_stamp(std::string& out, const StampFields& fields);

/// The fields of `text` when it has the stamp's form: 16 characters, digits and separators
/// where the form has them. Whether the date exists is for the reader to judge.
std::optional<StampFields> read_stamp(std::string_view text);
/// Only the time of `text` (its last five characters, "HH:MM"), for a reader that knows the
/// date part already; the other fields stay as given in `date`.
std::optional<StampFields> read_stamp_time(std::string_view text, StampFields date);

}  // namespace netzwach::protocol
