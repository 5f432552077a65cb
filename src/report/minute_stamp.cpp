/*
 * Converts between stamp text and day and minute numbers, in both directions. Reading goes through
 * the protocol's field reader and then checked_time, which turns the fields into a minute or calls
 * them impossible. Writing fills small fixed arrays by hand and appends them to the caller's
 * string; the variants that return a string wrap the appending ones.
 */
#include "report/minute_stamp.h"

#include <array>
#include <charconv>
#include <optional>

#include "format/protocol_stamp.h"

namespace netzwach::report {

namespace {

// Hour 24 is taken only with minute 00, as the clock writes it in the last half second of a
// day; it is 00:00 of the next day.
ParsedStamp checked_time(const protocol::StampFields& fields, DayNumber day) {
  ParsedStamp result;
  result.check = StampCheck::kImpossible;
  if (fields.minute > 59 || fields.hour > 24 || (fields.hour == 24 && fields.minute != 0)) {
    return result;
  }
  result.check = StampCheck::kValid;
  result.minute.day = day;
  result.minute.minute = static_cast<int>(fields.hour * 60 + fields.minute);
  // Example: 24:00 on day d gives 24 * 60 = 1440 and is stored as minute 0 of day d + 1, which
  // keeps the minute within 0..1439.
  if (result.minute.minute == kMinutesPerDay) {
    result.minute.day += 1;
    result.minute.minute = 0;
  }
  return result;
}

}  // namespace

ParsedStamp parse_minute_stamp(std::string_view s) {
  const std::optional<protocol::StampFields> fields = protocol::read_stamp(s);
  if (!fields) {
    return ParsedStamp{};
  }
  const auto year = static_cast<int>(fields->year);
  const auto month = static_cast<int>(fields->month);
  const auto day = static_cast<int>(fields->day);
  // The month is tested before days_in_month is called, so that function sees only 1 to 12 here.
  // 02-30-2005 fails because 30 is more than 28.
  if (year == 0 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) {
    return ParsedStamp{StampCheck::kImpossible, {}};
  }
  return checked_time(*fields, day_number(CivilDate{year, month, day}));
}

// The result takes its date from `day` alone; a date in the text that differs from it goes
// unnoticed. Text without a readable time gives kNotAStamp.
ParsedStamp parse_time_of(std::string_view s, DayNumber day) {
  const std::optional<protocol::StampFields> fields = protocol::read_stamp_time(s, {});
  return fields ? checked_time(*fields, day) : ParsedStamp{};
}

std::string clock_time(int minute_of_day) {
  std::string out;
  append_clock_time(out, minute_of_day);
  return out;
}

void append_clock_time(std::string& out, int minute_of_day) {
  const int hour = minute_of_day / 60;
  const int minute = minute_of_day % 60;
  // The array has no terminating zero, so its size must be passed to append. Minute 1440 gives
  // hour 24 and minute 0, hence "24:00" for the end of a day.
  const char text[5] = {static_cast<char>('0' + hour / 10 % 10), static_cast<char>('0' + hour % 10),
                        ':', static_cast<char>('0' + minute / 10),
                        static_cast<char>('0' + minute % 10)};
  out.append(text, sizeof text);
}

std::string hours_minutes(std::int64_t minutes) {
  std::string out;
  append_hours_minutes(out, minutes);
  return out;
}

void append_hours_minutes(std::string& out, std::int64_t minutes) {
  std::array<char, 24> digits{};
  // Hours get no leading zero and may pass 24: 573 minutes give "9:33", 6000 give "100:00".
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), minutes / 60);
  out.append(digits.data(), result.ptr);
  const auto rest = static_cast<int>(minutes % 60);
  const char text[3] = {':', static_cast<char>('0' + rest / 10 % 10),
                        static_cast<char>('0' + rest % 10)};
  out.append(text, sizeof text);
}

// Appends exactly 16 characters with the blank at index 10. The JSON report overwrites that
// position with a "T", so the layout must not shift.
void append_iso_stamp(std::string& out, const LocalMinute& minute) {
  const CivilDate date = civil_date(minute.day);
  char text[16];
  const auto put2 = [&text](std::size_t at, int value) {
    text[at] = static_cast<char>('0' + value / 10 % 10);
    text[at + 1] = static_cast<char>('0' + value % 10);
  };
  put2(0, date.year / 100);
  put2(2, date.year % 100);
  text[4] = '-';
  put2(5, date.month);
  text[7] = '-';
  put2(8, date.day);
  text[10] = ' ';
  put2(11, minute.minute / 60);
  text[13] = ':';
  put2(14, minute.minute % 60);
  out.append(text, sizeof text);
}

// Unlike append_iso_stamp, this leaves the layout to the protocol's own writer, so the text
// follows the format of the files.
std::string protocol_stamp(const LocalMinute& minute) {
  const CivilDate date = civil_date(minute.day);
  std::string out;
  protocol::append_stamp(
      out, protocol::StampFields{static_cast<unsigned>(date.month), static_cast<unsigned>(date.day),
                                 static_cast<unsigned>(date.year),
                                 static_cast<unsigned>(minute.minute / 60),
                                 static_cast<unsigned>(minute.minute % 60)});
  return out;
}

}  // namespace netzwach::report
