/*
 * Writes one CSV row for each period as the reader hands it over, so rows come in the order of the
 * calls. period() classifies the period, drops it if it has no stamp or lies out of range, works
 * out minutes and remark, and then builds the whole row in row_ before writing it. The order of
 * its appends has to match the columns in write_heading().
 */
#include "report/csv_report.h"

#include <array>
#include <charconv>

#include "report/cp437_text.h"
#include "report/escape.h"
#include "report/part_text.h"

namespace netzwach::report {

namespace {

// A 64-bit integer needs at most 20 characters, sign included, so to_chars can't run out of room
// and its error code isn't looked at.
template <typename Number>
void append_number(std::string& row, Number number) {
  std::array<char, 24> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  row.append(digits.data(), result.ptr);
}

void append_line_number(std::string& row, std::uint64_t line) {
  if (line != 0) {  // else the period has no such line
    append_number(row, line);
  }
}

}  // namespace

void CsvWriter::write_heading(Output& out) {
  out << "Datei;Beginn;Ende;Minuten;Status;Zeile An;Zeile Aus;Hinweis\r\n";
}

// Needs a period with at least one stamp, as *period.end is read when the start is missing;
// period() therefore tests for kBothUnknown first. A closed period counts as in range when it
// merely overlaps it: one from 9 to 11 January passes for a range of 10 January alone, and its row
// is not cut.
bool CsvWriter::in_range(const Period& period) const {
  // A period whose clock was wrong at boot stands at its switch-off, as in the day table.
  const LocalMinute& first =
      period.start && state_of(period) != PeriodState::kClockWrong ? *period.start : *period.end;
  const LocalMinute& last =
      period.end && state_of(period) == PeriodState::kClosed ? *period.end : first;
  return (!settings_.first_day || last.day >= *settings_.first_day) &&
         (!settings_.last_day || first.day <= *settings_.last_day);
}

// The rules are asked day by day: the first day from the start minute, days between in full, the
// last up to the end minute.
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

void CsvWriter::append_stamp(std::string& row, const LocalMinute& minute) {
  // A period's ends and the next period's start mostly share their day: its date text is
  // worked out once.
  if (!date_known_ || minute.day != date_day_) {
    // Minute 0 is a filler, since just the date at the front of the stamp is kept.
    std::string text;
    append_iso_stamp(text, LocalMinute{minute.day, 0});
    date_text_.assign(text, 0, kDateLength);
    date_day_ = minute.day;
    date_known_ = true;
  }
  row += date_text_;
  row += ' ';
  append_clock_time(row, minute.minute);
}

void CsvWriter::period(const Period& period) {
  const PeriodState state = state_of(period);
  if (state == PeriodState::kBothUnknown || !in_range(period)) {
    return;
  }
  std::optional<LocalMinute> end = period.end;
  // Stays empty when the length is unknown, so the cell is blank rather than 0, which is a real
  // length.
  std::optional<std::int64_t> minutes;
  std::string_view remark;
  if (state == PeriodState::kClosed ||
      counts_up_to_now(period, settings_.count_open, settings_.now)) {
    const LocalMinute until = state == PeriodState::kOpen ? settings_.now : *period.end;
    if (steady(*period.start, until)) {
      minutes = until.absolute() - period.start->absolute();
    } else {
      remark = "Zeitumstellung";
    }
    if (state == PeriodState::kOpen) {
      end = until;
      remark = "bis jetzt";
    }
  }
  std::string& row = row_;
  // assign() reuses the buffer of the row before; the file cell was already escaped in the
  // constructor.
  row.assign(file_cell_);
  row += ';';
  if (period.start) {
    append_stamp(row, *period.start);
  }
  row += ';';
  if (end) {
    append_stamp(row, *end);
  }
  row += ';';
  if (minutes) {
    append_number(row, *minutes);
  }
  row += ';';
  row += state_key(state);
  row += ';';
  append_line_number(row, period.start_line);
  row += ';';
  append_line_number(row, period.end_line);
  row += ';';
  if (period.clock_went_back) {
    row += csv_cell(remark.empty() ? std::string("Uhr beim Start falsch")
                                   : std::string(remark) + ", Uhr beim Start falsch");
  } else if (!remark.empty()) {
    row += csv_cell(remark);
  }
  row += "\r\n";
  out_ << row;
}

}  // namespace netzwach::report
