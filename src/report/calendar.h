#pragma once

#include <cstdint>
#include <string>

/// Days of the civil (proleptic Gregorian) calendar as plain numbers, and their German and ISO
/// names. Day 0 is 1 January 1970; the report never needs a time zone for this.
namespace netzwach::report {

using DayNumber = std::int32_t;

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

struct IsoWeek {
  int year = 1970;
  int week = 1;  // 1..53
};

int days_in_month(int year, int month);
DayNumber day_number(const CivilDate& date);
CivilDate civil_date(DayNumber day);
/// 0 for Monday up to 6 for Sunday.
int weekday(DayNumber day);
IsoWeek iso_week(DayNumber day);

/// "Mo 10.01.2005"
std::string german_day(DayNumber day);
/// "10.01."
std::string german_day_month(DayNumber day);
/// "2005-01-10"
std::string iso_date(DayNumber day);
/// "Januar" .. "Dezember" (UTF-8: "März").
std::string german_month_name(int month);
/// "Mo" .. "So"
std::string german_weekday(DayNumber day);

}  // namespace netzwach::report
