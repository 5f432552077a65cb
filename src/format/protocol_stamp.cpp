/*
 * Builds the text "MM-DD-YYYY HH:MM" by appending to the caller's string piece by piece; what the
 * string already holds stays in front.
 */
#include "format/protocol_stamp.h"

namespace netzwach::protocol {

void append_two_digits(std::string& out, unsigned value) {
  // Higher digits are dropped: 7 gives "07", 123 gives "23".
  const char digits[2] = {static_cast<char>('0' + value / 10 % 10),
                          static_cast<char>('0' + value % 10)};
  out.append(digits, 2);
}

void append_stamp_date(std::string& out, unsigned month, unsigned day, unsigned year) {
  append_two_digits(out, month);
  out.push_back('-');
  append_two_digits(out, day);
  out.push_back('-');
  // 2005 is written as 20 and 05; 12005 would also come out as "2005".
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

}  // namespace netzwach::protocol
