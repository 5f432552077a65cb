#pragma once

#include <cstddef>
#include <initializer_list>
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

namespace stamp_detail {

inline bool digits_at(std::string_view text, std::initializer_list<std::size_t> places) {
  for (const std::size_t at : places) {
    if (text[at] < '0' || text[at] > '9') {
      return false;
    }
  }
  return true;
}

inline unsigned two_digits_at(std::string_view text, std::size_t at) {
  return static_cast<unsigned>(text[at] - '0') * 10 + static_cast<unsigned>(text[at + 1] - '0');
}

}  // namespace stamp_detail

// The readers stand here, inline: the report reads two stamps a line.

/// Only the time of `text` (its last five characters, "HH:MM"), for a reader that knows the
/// date part already; the other fields stay as given in `date`.
inline std::optional<StampFields> read_stamp_time(std::string_view text, StampFields date) {
  if (text.size() != kStampLength || text[10] != ' ' || text[13] != ':' ||
      !stamp_detail::digits_at(text, {11, 12, 14, 15})) {
    return std::nullopt;
  }
  date.hour = stamp_detail::two_digits_at(text, 11);
  date.minute = stamp_detail::two_digits_at(text, 14);
  return date;
}

/// The fields of `text` when it has the stamp's form: 16 characters, digits and separators
/// where the form has them. Whether the date exists is for the reader to judge.
inline std::optional<StampFields> read_stamp(std::string_view text) {
  if (text.size() != kStampLength || text[2] != '-' || text[5] != '-' ||
      !stamp_detail::digits_at(text, {0, 1, 3, 4, 6, 7, 8, 9})) {
    return std::nullopt;
  }
  StampFields date;
  date.month = stamp_detail::two_digits_at(text, 0);
  date.day = stamp_detail::two_digits_at(text, 3);
  date.year = stamp_detail::two_digits_at(text, 6) * 100 + stamp_detail::two_digits_at(text, 8);
  return read_stamp_time(text, date);
}

}  // namespace netzwach::protocol
