#include "report/day_book.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "berlin_time.h"
#include "native_platform.h"
#include "report/local_time_rules.h"
#include "report/part_text.h"
#include "report_support.h"

namespace netzwach::report {
namespace {

using testing::at;

Period closed(LocalMinute start, LocalMinute end) {
  Period p;
  p.start = start;
  p.end = end;
  p.number = 1;
  return p;
}

std::vector<std::string> spans(const DayBook& book) {
  std::vector<std::string> out;
  for (const auto& [day, entry] : book.days()) {
    for (const DayPart& part : entry.parts) {
      out.push_back(iso_date(day) + " " + part_span(part) + " " + part_duration(part));
    }
  }
  return out;
}

TEST(DayBook, PeriodOverMidnightIsCutThere) {
  testing::SteadyRules rules;
  struct Case {
    const char* name;
    Period period;
    std::vector<std::string> parts;
  };
  const std::vector<Case> cases = {
      {"OverOneMidnight",
       closed(at(2005, 3, 7, 22, 0), at(2005, 3, 8, 1, 30)),
       {"2005-03-07 22:00–24:00 2:00", "2005-03-08 00:00–01:30 1:30"}},
      {"EndsAtHour24",
       closed(at(2005, 3, 7, 22, 0), at(2005, 3, 8, 0, 0)),
       {"2005-03-07 22:00–24:00 2:00"}},
      {"StartsAtHour24",
       closed(at(2005, 3, 8, 0, 0), at(2005, 3, 8, 0, 10)),
       {"2005-03-08 00:00–00:10 0:10"}},
      {"ZeroMinutes",
       closed(at(2005, 3, 8, 9, 0), at(2005, 3, 8, 9, 0)),
       {"2005-03-08 09:00–09:00 0:00"}},
      {"ThreeDays",
       closed(at(2005, 3, 5, 12, 0), at(2005, 3, 7, 6, 0)),
       {"2005-03-05 12:00–24:00 12:00", "2005-03-06 00:00–24:00 24:00",
        "2005-03-07 00:00–06:00 6:00"}},
  };
  for (const Case& c : cases) {
    DayBook book(BookSettings{}, rules);
    book.add(c.period);
    EXPECT_EQ(spans(book), c.parts) << c.name;
    EXPECT_EQ(book.tally().closed, 1U) << c.name;
  }
}

TEST(DayBook, PartsStandInTheOrderOfTheDayWhateverTheOrderOfTheFile) {
  // A clock that was wrong at boot puts a later line's period before an earlier one's.
  testing::SteadyRules rules;
  DayBook book(BookSettings{}, rules);
  book.add(closed(at(2005, 3, 7, 10, 0), at(2005, 3, 7, 11, 0)));
  book.add(closed(at(2005, 3, 6, 23, 0), at(2005, 3, 7, 1, 0)));
  book.add(closed(at(2005, 3, 7, 8, 0), at(2005, 3, 7, 9, 0)));
  EXPECT_EQ(spans(book), (std::vector<std::string>{
                             "2005-03-06 23:00–24:00 1:00", "2005-03-07 00:00–01:00 1:00",
                             "2005-03-07 08:00–09:00 1:00", "2005-03-07 10:00–11:00 1:00"}));
}

TEST(DayBook, OpenPeriodCountsOnlyWhenAsked) {
  testing::SteadyRules rules;
  Period open;
  open.start = at(2005, 1, 13, 8, 2);
  open.open = true;
  open.number = 4;
  DayBook plain(BookSettings{}, rules);
  plain.add(open);
  EXPECT_EQ(spans(plain), std::vector<std::string>{"2005-01-13 08:02– "});
  EXPECT_EQ(day_totals(plain.days().begin()->second).minutes, 0);

  BookSettings counting;
  counting.count_open = true;
  counting.now = at(2005, 1, 14, 9, 0);
  DayBook counted(counting, rules);
  counted.add(open);
  EXPECT_EQ(spans(counted), (std::vector<std::string>{"2005-01-13 08:02–24:00 15:58",
                                                      "2005-01-14 00:00–09:00 9:00"}));
  // A clock now behind the start cannot count anything.
  counting.now = at(2005, 1, 12, 9, 0);
  DayBook behind(counting, rules);
  behind.add(open);
  EXPECT_EQ(day_totals(behind.days().begin()->second).minutes, 0);
}

TEST(DayBook, DateRangeKeepsOnlyItsDays) {
  testing::SteadyRules rules;
  BookSettings settings;
  settings.first_day = day_number(CivilDate{2005, 3, 8});
  settings.last_day = day_number(CivilDate{2005, 3, 8});
  DayBook book(settings, rules);
  book.add(closed(at(2005, 3, 7, 22, 0), at(2005, 3, 8, 1, 30)));
  book.add(closed(at(2005, 3, 9, 8, 0), at(2005, 3, 9, 9, 0)));
  EXPECT_EQ(spans(book), std::vector<std::string>{"2005-03-08 00:00–01:30 1:30"});
  EXPECT_EQ(book.tally().closed, 1U);
}

using testing::BerlinTime;

TEST_F(BerlinTime, PartOverAChangeOfDaylightSavingTimeIsFlaggedNotGuessed) {
  netzwach::testing::NativeClock clock;
  ZoneDays rules(clock);
  DayBook book(BookSettings{}, rules);
  // Clocks went forward on 27 March 2005 at 02:00 and back on 30 October 2005 at 03:00.
  book.add(closed(at(2005, 3, 26, 20, 0), at(2005, 3, 27, 10, 0)));
  book.add(closed(at(2005, 3, 27, 12, 0), at(2005, 3, 27, 13, 0)));
  book.add(closed(at(2005, 10, 30, 2, 30), at(2005, 10, 30, 5, 0)));
  book.add(closed(at(2005, 10, 29, 2, 30), at(2005, 10, 29, 5, 0)));
  EXPECT_EQ(spans(book),
            (std::vector<std::string>{"2005-03-26 20:00–24:00 4:00", "2005-03-27 00:00–10:00 ?",
                                      "2005-03-27 12:00–13:00 1:00", "2005-10-29 02:30–05:00 2:30",
                                      "2005-10-30 02:30–05:00 ?"}));
  EXPECT_EQ(book.tally().time_change, 2U);
  const auto& march = book.days().at(day_number(CivilDate{2005, 3, 27}));
  EXPECT_EQ(day_totals(march).minutes, 60);
}

}  // namespace
}  // namespace netzwach::report
