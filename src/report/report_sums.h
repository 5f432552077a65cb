#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "report/day_book.h"

namespace netzwach::report {

struct WeekSum {
  IsoWeek week;
  Totals totals;
};

struct MonthSum {
  int year = 0;
  int month = 0;
  Totals totals;
};

/// A day shown, with its sums.
struct DaySum {
  DayNumber day = 0;
  const DayEntry* entry = nullptr;
  Totals totals;
  /// On the last day shown of an ISO week or a month: its place in FileSums::weeks or months.
  std::optional<std::size_t> week_ends;
  std::optional<std::size_t> month_ends;
};

/// The sums of one file's days, by day, ISO week and month and for the whole file: the one
/// place where every output takes them from.
struct FileSums {
  std::vector<DaySum> days;
  std::vector<WeekSum> weeks;
  std::vector<MonthSum> months;
  Totals all;
};

FileSums file_sums(const DayBook& book);

}  // namespace netzwach::report
