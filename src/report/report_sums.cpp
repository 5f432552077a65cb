#include "report/report_sums.h"

namespace netzwach::report {

FileSums file_sums(const DayBook& book) {
  FileSums sums;
  const auto& days = book.days();
  sums.days.reserve(days.size());
  for (const auto& [day, entry] : days) {
    DaySum sum;
    sum.day = day;
    sum.entry = &entry;
    sum.totals = day_totals(entry);
    const IsoWeek week = iso_week(day);
    const CivilDate date = civil_date(day);
    // Days come in order, so a week or month is always the last one begun.
    if (sums.weeks.empty() || sums.weeks.back().week.week != week.week ||
        sums.weeks.back().week.year != week.year) {
      sums.weeks.push_back(WeekSum{week, {}});
    }
    if (sums.months.empty() || sums.months.back().month != date.month ||
        sums.months.back().year != date.year) {
      sums.months.push_back(MonthSum{date.year, date.month, {}});
    }
    sums.weeks.back().totals += sum.totals;
    sums.months.back().totals += sum.totals;
    sums.all += sum.totals;
    if (!sums.days.empty()) {
      DaySum& before = sums.days.back();
      // The day before ends its week or month only when this day begins another.
      if (before.week_ends == sums.weeks.size() - 1) {
        before.week_ends.reset();
      }
      if (before.month_ends == sums.months.size() - 1) {
        before.month_ends.reset();
      }
    }
    sum.week_ends = sums.weeks.size() - 1;
    sum.month_ends = sums.months.size() - 1;
    sums.days.push_back(sum);
  }
  return sums;
}

}  // namespace netzwach::report
