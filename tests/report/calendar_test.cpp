#include "report/calendar.h"

#include <gtest/gtest.h>

#include "report/minute_stamp.h"

namespace netzwach::report {
namespace {

TEST(Calendar, GermanAndIsoNames) {
  const DayNumber day = day_number(CivilDate{2005, 1, 10});
  EXPECT_EQ(german_day(day), "Mo 10.01.2005");
  EXPECT_EQ(iso_date(day), "2005-01-10");
  EXPECT_EQ(german_day(day_number(CivilDate{2000, 2, 29})), "Di 29.02.2000");
  EXPECT_EQ(german_month_name(3), "M\xC3\xA4rz");
}

TEST(Calendar, IsoWeeksAtTheTurnOfTheYear) {
  struct Case {
    CivilDate date;
    int year, week;
  };
  for (const Case& c :
       {Case{{2005, 1, 1}, 2004, 53}, Case{{2005, 1, 3}, 2005, 1}, Case{{2008, 12, 29}, 2009, 1},
        Case{{2010, 1, 3}, 2009, 53}, Case{{2005, 3, 7}, 2005, 10}, Case{{1980, 1, 1}, 1980, 1}}) {
    const IsoWeek week = iso_week(day_number(c.date));
    EXPECT_EQ(week.year, c.year) << iso_date(day_number(c.date));
    EXPECT_EQ(week.week, c.week) << iso_date(day_number(c.date));
  }
}

TEST(Calendar, DayNumbersRoundTrip) {
  for (DayNumber day = day_number(CivilDate{1979, 12, 1}); day < day_number(CivilDate{2101, 1, 1});
       day += 17) {
    EXPECT_EQ(day_number(civil_date(day)), day);
  }
}

TEST(MinuteStamp, ReadsWhatTheClockWrites) {
  struct Case {
    const char* text;
    StampCheck check;
    const char* iso;
  };
  for (const Case& c : {
           Case{"01-10-2005 07:58", StampCheck::kValid, "2005-01-10 07:58"},
           // The last half second of a day reads 24:00 with the old date.
           Case{"12-31-2004 24:00", StampCheck::kValid, "2005-01-01 00:00"},
           Case{"02-29-2004 23:59", StampCheck::kValid, "2004-02-29 23:59"},
           Case{"02-29-2005 10:00", StampCheck::kImpossible, ""},
           Case{"13-01-2005 10:00", StampCheck::kImpossible, ""},
           Case{"00-10-2005 10:00", StampCheck::kImpossible, ""},
           Case{"01-32-2005 10:00", StampCheck::kImpossible, ""},
           Case{"01-10-2005 24:01", StampCheck::kImpossible, ""},
           Case{"01-10-2005 25:00", StampCheck::kImpossible, ""},
           Case{"01-10-2005 10:60", StampCheck::kImpossible, ""},
           Case{"01-10-2005 7:58", StampCheck::kNotAStamp, ""},
           Case{"01/10/2005 07:58", StampCheck::kNotAStamp, ""},
           Case{"01-10-2005 07:58 ", StampCheck::kNotAStamp, ""},
           Case{"0a-10-2005 07:58", StampCheck::kNotAStamp, ""},
           Case{"", StampCheck::kNotAStamp, ""},
       }) {
    const ParsedStamp parsed = parse_minute_stamp(c.text);
    EXPECT_EQ(parsed.check, c.check) << c.text;
    if (c.check == StampCheck::kValid) {
      std::string iso;
      append_iso_stamp(iso, parsed.minute);
      EXPECT_EQ(iso, c.iso);
    }
  }
}

}  // namespace
}  // namespace netzwach::report
