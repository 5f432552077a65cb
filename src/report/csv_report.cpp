#include "report/csv_report.h"

#include "report/cp437_text.h"
#include "report/escape.h"
#include "report/part_text.h"

namespace netzwach::report {

void CsvWriter::write_heading(Output& out) {
  out << "Datei;Beginn;Ende;Minuten;Status;Zeile An;Zeile Aus;Hinweis\r\n";
}

bool CsvWriter::in_range(const Period& period) const {
  const LocalMinute& first = period.start ? *period.start : *period.end;
  const LocalMinute& last = period.end && state_of(period) == PeriodState::kClosed ? *period.end
                                                                                   : first;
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
  std::string end = period.end ? iso_stamp(*period.end) : std::string();
  if (state == PeriodState::kClosed || (state == PeriodState::kOpen && settings_.count_open &&
                                        settings_.now.absolute() >= period.start->absolute())) {
    const LocalMinute until = state == PeriodState::kOpen ? settings_.now : *period.end;
    if (steady(*period.start, until)) {
      minutes = std::to_string(until.absolute() - period.start->absolute());
    } else {
      remark = "Zeitumstellung";
    }
    if (state == PeriodState::kOpen) {
      end = iso_stamp(until);
      remark = "bis jetzt";
    }
  }
  if (period.clock_went_back) {
    remark = remark.empty() ? "Uhr beim Start falsch" : remark + ", Uhr beim Start falsch";
  }
  std::string row = csv_cell(printable_name(file_));
  row += ';';
  row += period.start ? iso_stamp(*period.start) : std::string();
  row += ';';
  row += end;
  row += ';';
  row += minutes;
  row += ';';
  row += state_key(state);
  row += ';';
  row += period.start_line > 0 ? std::to_string(period.start_line) : std::string();
  row += ';';
  row += period.end_line > 0 ? std::to_string(period.end_line) : std::string();
  row += ';';
  row += csv_cell(remark);
  row += "\r\n";
  out_ << row;
}

}  // namespace netzwach::report
