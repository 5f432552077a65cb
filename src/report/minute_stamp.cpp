#include "report/minute_stamp.h"

#include <array>
#include <charconv>

namespace netzwach::report {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
int digit(char c) {
  return c - '0';
}

std::string pad2(int value) {
  return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

ParsedStamp parse_minute_stamp(std::string_view s) {
  ParsedStamp result;
  if (s.size() != 16 || s[2] != '-' || s[5] != '-' || s[10] != ' ' || s[13] != ':') {
    return result;
  }
  for (const std::size_t i : {0U, 1U, 3U, 4U, 6U, 7U, 8U, 9U, 11U, 12U, 14U, 15U}) {
    if (!is_digit(s[i])) {
      return result;
    }
  }
  const int month = digit(s[0]) * 10 + digit(s[1]);
  const int day = digit(s[3]) * 10 + digit(s[4]);
  const int year = digit(s[6]) * 1000 + digit(s[7]) * 100 + digit(s[8]) * 10 + digit(s[9]);
  const int hour = digit(s[11]) * 10 + digit(s[12]);
  const int minute = digit(s[14]) * 10 + digit(s[15]);
  result.check = StampCheck::kImpossible;
  if (year == 0 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) ||
      minute > 59 || hour > 24 || (hour == 24 && minute != 0)) {
    return result;
  }
  result.check = StampCheck::kValid;
  result.minute.day = day_number(CivilDate{year, month, day});
  result.minute.minute = hour * 60 + minute;
  if (result.minute.minute == kMinutesPerDay) {
    result.minute.day += 1;
    result.minute.minute = 0;
  }
  return result;
}

ParsedStamp parse_time_of(std::string_view s, DayNumber day) {
  ParsedStamp result;
  if (s.size() != 16 || s[13] != ':' || s[10] != ' ' || !is_digit(s[11]) || !is_digit(s[12]) ||
      !is_digit(s[14]) || !is_digit(s[15])) {
    return result;
  }
  const int hour = digit(s[11]) * 10 + digit(s[12]);
  const int minute = digit(s[14]) * 10 + digit(s[15]);
  result.check = StampCheck::kImpossible;
  if (minute > 59 || hour > 24 || (hour == 24 && minute != 0)) {
    return result;
  }
  result.check = StampCheck::kValid;
  result.minute.day = day;
  result.minute.minute = hour * 60 + minute;
  if (result.minute.minute == kMinutesPerDay) {
    result.minute.day += 1;
    result.minute.minute = 0;
  }
  return result;
}

std::string clock_time(int minute_of_day) {
  std::string out;
  append_clock_time(out, minute_of_day);
  return out;
}

void append_clock_time(std::string& out, int minute_of_day) {
  const int hour = minute_of_day / 60;
  const int minute = minute_of_day % 60;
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
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), minutes / 60);
  out.append(digits.data(), result.ptr);
  const auto rest = static_cast<int>(minutes % 60);
  const char text[3] = {':', static_cast<char>('0' + rest / 10 % 10),
                        static_cast<char>('0' + rest % 10)};
  out.append(text, sizeof text);
}

std::string iso_stamp(const LocalMinute& minute) {
  std::string out;
  append_iso_stamp(out, minute);
  return out;
}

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

std::string protocol_stamp(const LocalMinute& minute) {
  const CivilDate date = civil_date(minute.day);
  return pad2(date.month) + "-" + pad2(date.day) + "-" + pad2(date.year / 100) +
         pad2(date.year % 100) + " " + clock_time(minute.minute);
}

}  // namespace netzwach::report
