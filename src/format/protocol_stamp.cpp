#include "format/protocol_stamp.h"

namespace netzwach::protocol {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

unsigned two_digits_at(std::string_view text, std::size_t at) {
  return static_cast<unsigned>(text[at] - '0') * 10 + static_cast<unsigned>(text[at + 1] - '0');
}

bool digits_at(std::string_view text, std::initializer_list<std::size_t> places) {
  for (const std::size_t at : places) {
    if (!is_digit(text[at])) {
      return false;
    }
  }
  return true;
}

}  // namespace

void append_two_digits(std::string& out, unsigned value) {
  const char digits[2] = {static_cast<char>('0' + value / 10 % 10),
                          static_cast<char>('0' + value % 10)};
  out.append(digits, 2);
}

void append_stamp_date(std::string& out, unsigned month, unsigned day, unsigned year) {
  append_two_digits(out, month);
  out.push_back('-');
  append_two_digits(out, day);
  out.push_back('-');
  append_two_digits(out, year / 100);
  append_two_digits(out, year % 100);
}

void append_stamp_time(std::string& out, unsigned hour, unsigned minute) {
  append_two_digits(out, hour);
  out.push_back(':');
  append_two_digits(out, minute);
}

void append_stamp(std::string& out, const StampFields& fields) {
  append_stamp_date(out, fields.month, fields.day, fields.year);
  out.push_back(' ');
  append_stamp_time(out, fields.hour, fields.minute);
}

std::optional<StampFields> read_stamp_time(std::string_view text, StampFields date) {
  if (text.size() != kStampLength || text[10] != ' ' || text[13] != ':' ||
      !digits_at(text, {11, 12, 14, 15})) {
    return std::nullopt;
  }
  date.hour = two_digits_at(text, 11);
  date.minute = two_digits_at(text, 14);
  return date;
}

std::optional<StampFields> read_stamp(std::string_view text) {
  if (text.size() != kStampLength || text[2] != '-' || text[5] != '-' ||
      !digits_at(text, {0, 1, 3, 4, 6, 7, 8, 9})) {
    return std::nullopt;
  }
  StampFields date;
  date.month = two_digits_at(text, 0);
  date.day = two_digits_at(text, 3);
  date.year = two_digits_at(text, 6) * 100 + two_digits_at(text, 8);
  return read_stamp_time(text, date);
}

}  // namespace netzwach::protocol
