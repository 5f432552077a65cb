/*
 * Converts between day numbers and civil dates with integer arithmetic alone, and derives
 * weekdays, ISO weeks and date texts from the result. day_number() and civil_date() undo each
 * other for valid dates. The text functions take a day number and go through civil_date(), so
 * callers can step through days by adding 1.
 */
#include "report/calendar.h"

#include <array>
#include <cstdio>

namespace netzwach::report {

namespace {

// Howard Hinnant's days_from_civil / civil_from_days: exact for every year, no tables.
DayNumber days_from_civil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // belong to the year before. 10 January 2005 becomes y = 2004, era = 5, yoe = 4, doy = 315, doe
  // = 1776, and so day 12793.
  y -= m <= 2 ? 1 : 0;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::string two_digits(int value) {
  std::string text(2, '0');
  text[0] = static_cast<char>('0' + value / 10 % 10);
  text[1] = static_cast<char>('0' + value % 10);
  return text;
}

// Meant for 0..9999: two_digits() keeps just the last two digits of each half.
std::string four_digits(int value) {
  return two_digits(value / 100) + two_digits(value % 100);
}

}  // namespace

int days_in_month(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Returning 0 leaves no valid day in such a month and keeps the index below within the table.
  if (month < 1 || month > 12) {
    return 0;
  }
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

DayNumber day_number(const CivilDate& date) {
  return days_from_civil(date.year, date.month, date.day);
}

CivilDate civil_date(DayNumber day) {
  const int z = day + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  // Takes the leap days out before dividing, so that the last day of a leap year stays in its
  // year. For day 12793, doe = 1776 gives yoe = 1775 / 365 = 4, doy = 315, mp = 10, and so 10
  // January 2005.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  return CivilDate{yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

int weekday(DayNumber day) {
  // 1 January 1970 was a Thursday.
  const int shifted = (day + 3) % 7;
  // The remainder is negative before day -3: day -4 gives -1, which becomes 6, a Sunday.
  return shifted < 0 ? shifted + 7 : shifted;
}

IsoWeek iso_week(DayNumber day) {
  // The week belongs to the year that holds its Thursday.
  const DayNumber thursday = day - weekday(day) + 3;
  // The year may differ from that of the day itself: 1 January 2005, a Saturday, has its Thursday
  // on 30 December 2004 and so lies in week 53 of 2004.
  const int year = civil_date(thursday).year;
  const DayNumber first_of_year = day_number(CivilDate{year, 1, 1});
  return IsoWeek{year, (thursday - first_of_year) / 7 + 1};
}

std::string german_weekday(DayNumber day) {
  static constexpr std::array<const char*, 7> kNames = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
  return kNames[static_cast<std::size_t>(weekday(day))];
}

std::string german_day(DayNumber day) {
  const CivilDate date = civil_date(day);
  return german_weekday(day) + " " + two_digits(date.day) + "." + two_digits(date.month) + "." +
         four_digits(date.year);
}

std::string german_day_month(DayNumber day) {
  const CivilDate date = civil_date(day);
  return two_digits(date.day) + "." + two_digits(date.month) + ".";
}

std::string iso_date(DayNumber day) {
  const CivilDate date = civil_date(day);
  return four_digits(date.year) + "-" + two_digits(date.month) + "-" + two_digits(date.day);
}

std::string german_month_name(int month) {
  static constexpr std::array<const char*, 12> kNames = {
      "Januar", "Februar", "M\xC3\xA4rz", "April",   "Mai",      "Juni",
      "Juli",   "August",  "September",   "Oktober", "November", "Dezember"};
  return month >= 1 && month <= 12 ? kNames[static_cast<std::size_t>(month - 1)] : "?";
}

}  // namespace netzwach::report
