#include "report/text_report.h"

#include <optional>

#include "report/anomaly_text.h"
#include "report/cp437_text.h"
#include "report/part_text.h"
#include "report/report_sums.h"
#include "report/room_text.h"
#include "report/text_layout.h"

namespace netzwach::report {

namespace {

// Columns: day, span, duration, remark, first on, last off, time on, switch-offs.
struct Row {
  std::string_view day, span, duration, remark, first, last, total, offs;
};

// Into `line` (cleared first), so one buffer serves every row of the table.
void format_row(std::string& line, const Row& row) {
  line.clear();
  pad_right(line, row.day, 15);
  pad_right(line, row.span, 12);
  pad_left(line, row.duration, 5);
  line += "  ";
  pad_right(line, row.remark, 17);
  pad_right(line, row.first, 7);
  pad_right(line, row.last, 6);
  pad_left(line, row.total, 7);
  line += ' ';
  pad_left(line, row.offs, 8);
  line.resize(line.find_last_not_of(' ') + 1);  // npos + 1: nothing but blanks
  line += '\n';
}

std::string label_row(const std::string& label, const Totals& totals) {
  std::string line;
  pad_right(line, label, 62);
  pad_left(line, hours_minutes(totals.minutes), 9);
  line += ' ';
  pad_left(line, std::to_string(totals.switch_offs), 8);
  return line + "\n";
}

std::string tally_text(const PeriodTally& t, bool count_open) {
  std::string text = "Zeiträume: " + std::to_string(t.closed) + " abgeschlossen";
  const auto add = [&text](std::uint64_t count, const char* what) {
    if (count > 0) {
      text += ", " + std::to_string(count) + " " + what;
    }
  };
  add(t.end_unknown, "mit unbekanntem Ende");
  add(t.start_unknown, "mit unbekanntem Beginn");
  add(t.both_unknown, "ohne bekannte Zeiten");
  add(t.end_before_start, "mit Ausschaltzeit vor der Einschaltzeit");
  add(t.clock_wrong, "mit falscher Uhr beim Start");
  add(t.open, "offen");
  add(t.time_change, "über eine Zeitumstellung");
  return text + ". " + sums_sentence(t, count_open, "Minuten");
}

void write_header(Output& out) {
  std::string first;
  pad_right(first, "", 51);
  pad_right(first, "erstes", 7);
  pad_right(first, "letztes", 7);
  pad_left(first, "Zeit", 6);
  first += ' ';
  pad_left(first, "Strom-", 8);
  out << first << "\n";
  const Row names{"Tag", "Zeitraum", "Dauer", "Hinweis", "An", "Aus", "an", "ausfälle"};
  std::string line;
  format_row(line, names);
  out << line << rule();
}

// Reused for every row: a table of millions of parts makes no strings of its own.
struct RowScratch {
  std::string line, span, duration, day, first, last, total, offs;
};

void write_day(std::string& out, const DaySum& plan, const FileSums& sums, RowScratch& s) {
  const std::vector<DayPart>& parts = plan.entry->parts;
  s.day = german_day(plan.day);
  if (plan.entry->anomaly || parts.empty()) {
    s.day += '!';
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    s.span.clear();
    append_part_span(s.span, parts[i]);
    s.duration.clear();
    append_part_duration(s.duration, parts[i]);
    Row row;
    row.span = s.span;
    row.duration = s.duration;
    row.remark = part_remark_text(parts[i]);
    if (i == 0) {
      row.day = s.day;
      const auto on = first_on(*plan.entry);
      const auto off = last_off(*plan.entry);
      s.first.clear();
      s.last.clear();
      s.total.clear();
      if (on) {
        append_clock_time(s.first, *on);
      } else {
        s.first.push_back('-');
      }
      if (off) {
        append_clock_time(s.last, *off);
      } else {
        s.last.push_back('-');
      }
      append_hours_minutes(s.total, plan.totals.minutes);
      s.offs = std::to_string(plan.totals.switch_offs);
      row.first = s.first;
      row.last = s.last;
      row.total = s.total;
      row.offs = s.offs;
    }
    format_row(s.line, row);
    out += s.line;
  }
  if (parts.empty()) {
    Row row;
    row.day = s.day;
    row.remark = "Auffälligkeit";
    format_row(s.line, row);
    out += s.line;
  }
  if (plan.week_ends) {
    const WeekSum& week = sums.weeks[*plan.week_ends];
    out += label_row("               Summe KW " + std::to_string(week.week.week) + "/" +
                         std::to_string(week.week.year),
                     week.totals);
  }
  if (plan.month_ends) {
    const MonthSum& month = sums.months[*plan.month_ends];
    out += label_row(
        "               Summe " + german_month_name(month.month) + " " + std::to_string(month.year),
        month.totals);
  }
}

Totals write_days(const FileReport& file, Output& out) {
  const FileSums sums = file_sums(file.book);
  RowScratch scratch;
  std::string text;
  for (const DaySum& day : sums.days) {
    text.clear();
    write_day(text, day, sums, scratch);
    out << text;
  }
  return sums.all;
}

}  // namespace

void write_text_report(const std::vector<const FileReport*>& files, const ReportSettings& settings,
                       Output& out) {
  Totals report;
  bool first_file = true;
  for (const FileReport* file : files) {
    if (!first_file) {
      out << "\n\n";
    }
    first_file = false;
    const std::string name = printable_name(file->name);
    out << wrapped("Auswertung von " + name, 4);
    if (settings.first_day || settings.last_day) {
      out << "Tage " << (settings.first_day ? "vom " + german_day(*settings.first_day) : "")
          << (settings.first_day && settings.last_day ? " " : "")
          << (settings.last_day ? "bis " + german_day(*settings.last_day) : "") << "\n";
    }
    out << "\n";
    write_header(out);
    const Totals totals = write_days(*file, out);
    out << rule() << label_row("Summe " + name, totals);
    report += totals;
    out << "\n" << wrapped(tally_text(file->book.tally(), settings.count_open), 0);
    if (!file->read_failure.empty()) {
      out << wrapped("Die Datei konnte nicht ganz gelesen werden: " + file->read_failure + ".", 4);
    }
    if (!file->anomalies.empty()) {
      out << "\nAuffälligkeiten:\n";
      for (const Anomaly& anomaly : file->anomalies) {
        out << wrapped(
            name + ", Zeile " + std::to_string(anomaly.line) + ": " + anomaly_message(anomaly), 4);
      }
      if (file->anomalies_not_kept > 0) {
        out << "... und " << std::to_string(file->anomalies_not_kept)
            << " weitere Auffälligkeiten.\n";
      }
    }
  }
  if (files.size() > 1) {
    out << "\n" << rule() << label_row("Summe aller Dateien", report);
    write_room_text(find_room(files, settings.together), files, out);
  }
}

}  // namespace netzwach::report
