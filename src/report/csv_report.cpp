#include "report/csv_report.h"

#include <array>
#include <charconv>

#include "report/cp437_text.h"
#include "report/escape.h"
#include "report/part_text.h"

namespace netzwach::report {

namespace {

void append_line_number(std::string& row, std::uint64_t line) {
  if (line == 0) {
    return;  // the period has no such line
  }
  std::array<char, 24> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), line);
  row.append(digits.data(), result.ptr);
}

}  // namespace

void CsvWriter::write_heading(Output& out) {
  out << "Datei;Beginn;Ende;Minuten;Status;Zeile An;Zeile Aus;Hinweis\r\n";
}

bool CsvWriter::in_range(const Period& period) const {
  const LocalMinute& first = period.start ? *period.start : *period.end;
  const LocalMinute& last =
      period.end && state_of(period) == PeriodState::kClosed ? *period.end : first;
  return (!settings_.first_day || last.day >= *settings_.first_day) &&
         (!settings_.last_day || first.day <= *settings_.last_day);
}

bool CsvWriter::steady(LocalMinute start, LocalMinute end) const {
  for (DayNumber day = start.day; day <= end.day; ++day) {
    const int from = day == start.day ? start.minute : 0;
    const int to = day == end.day ? end.minute : kMinutesPerDay;
    if (!rules_.steady(day, from, to)) {
      return false;
    }
  }
  return true;
}

void CsvWriter::period(const Period& period) {
  const PeriodState state = state_of(period);
  if (state == PeriodState::kBothUnknown || !in_range(period)) {
    return;
  }
  std::string minutes;
  std::string remark;
  std::string end;
  if (period.end) {
    append_iso_stamp(end, *period.end);
  }
  if (state == PeriodState::kClosed || (state == PeriodState::kOpen && settings_.count_open &&
                                        settings_.now.absolute() >= period.start->absolute())) {
    const LocalMinute until = state == PeriodState::kOpen ? settings_.now : *period.end;
    if (steady(*period.start, until)) {
      minutes = std::to_string(until.absolute() - period.start->absolute());
    } else {
      remark = "Zeitumstellung";
    }
    if (state == PeriodState::kOpen) {
      end.clear();
      append_iso_stamp(end, until);
      remark = "bis jetzt";
    }
  }
  if (period.clock_went_back) {
    remark = remark.empty() ? "Uhr beim Start falsch" : remark + ", Uhr beim Start falsch";
  }
  std::string& row = row_;
  row.assign(file_cell_);
  row += ';';
  if (period.start) {
    append_iso_stamp(row, *period.start);
  }
  row += ';';
  row += end;
  row += ';';
  row += minutes;
  row += ';';
  row += state_key(state);
  row += ';';
  append_line_number(row, period.start_line);
  row += ';';
  append_line_number(row, period.end_line);
  row += ';';
  if (!remark.empty()) {
    row += csv_cell(remark);
  }
  row += "\r\n";
  out_ << row;
}

}  // namespace netzwach::report
