#include "report/text_report.h"

#include <algorithm>

#include "report/anomaly_text.h"
#include "report/cp437_text.h"
#include "report/part_text.h"

namespace netzwach::report {

namespace {

constexpr std::size_t kWidth = 80;

// Columns: day, span, duration, remark, first on, last off, time on, switch-offs.
struct Row {
  std::string day, span, duration, remark, first, last, total, offs;
};

void pad_right(std::string& line, std::string_view text, std::size_t width) {
  line.append(text);
  const std::size_t used = display_width(text);
  line.append(used < width ? width - used : 0, ' ');
}

void pad_left(std::string& line, std::string_view text, std::size_t width) {
  const std::size_t used = display_width(text);
  line.append(used < width ? width - used : 0, ' ');
  line.append(text);
}

std::string format_row(const Row& row) {
  std::string line;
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
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  return line + "\n";
}

std::string label_row(const std::string& label, const Totals& totals) {
  std::string line;
  pad_right(line, label, 62);
  pad_left(line, hours_minutes(totals.minutes), 9);
  line += ' ';
  pad_left(line, std::to_string(totals.switch_offs), 8);
  return line + "\n";
}

// Breaks a long German sentence at blanks; further lines are indented.
std::string wrapped(const std::string& text, std::size_t indent) {
  std::string out;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && display_width(line) + 1 + display_width(word) > kWidth) {
      out += line + "\n";
      line = std::string(indent, ' ');
    } else if (!line.empty() && line.find_first_not_of(' ') != std::string::npos) {
      line += ' ';
    }
    line += word;
    start = end + 1;
  }
  if (!line.empty()) {
    out += line + "\n";
  }
  return out;
}

std::string rule() {
  return std::string(kWidth - 1, '-') + "\n";
}

std::string tally_text(const PeriodTally& t) {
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
  add(t.open, "offen");
  add(t.time_change, "über eine Zeitumstellung");
  return text + ". Die Summen zählen nur Minuten mit bekanntem Beginn und Ende.";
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
  Row names{"Tag", "Zeitraum", "Dauer", "Hinweis", "An", "Aus", "an", "ausfälle"};
  out << format_row(names) << rule();
}

Totals write_days(const FileReport& file, Output& out) {
  Totals all;
  Totals week;
  Totals month;
  const auto& days = file.book.days();
  for (auto it = days.begin(); it != days.end(); ++it) {
    const DayNumber day = it->first;
    const std::vector<DayPart>& parts = it->second.parts;
    const Totals totals = day_totals(it->second);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      Row row;
      row.span = part_span(parts[i]);
      row.duration = part_duration(parts[i]);
      row.remark = part_remark(parts[i]);
      if (i == 0) {
        row.day = german_day(day) + (it->second.anomaly ? "!" : "");
        const auto on = first_on(it->second);
        const auto off = last_off(it->second);
        row.first = on ? clock_time(*on) : "-";
        row.last = off ? clock_time(*off) : "-";
        row.total = hours_minutes(totals.minutes);
        row.offs = std::to_string(totals.switch_offs);
      }
      out << format_row(row);
    }
    if (parts.empty()) {
      Row row;
      row.day = german_day(day) + "!";
      row.remark = "Auffälligkeit";
      out << format_row(row);
    }
    week += totals;
    month += totals;
    all += totals;
    const auto next = std::next(it);
    const IsoWeek this_week = iso_week(day);
    const CivilDate this_date = civil_date(day);
    const bool week_ends = next == days.end() || iso_week(next->first).week != this_week.week ||
                           iso_week(next->first).year != this_week.year;
    const bool month_ends = next == days.end() ||
                            civil_date(next->first).month != this_date.month ||
                            civil_date(next->first).year != this_date.year;
    if (week_ends) {
      out << label_row("               Summe KW " + std::to_string(this_week.week) + "/" +
                           std::to_string(this_week.year),
                       week);
      week = Totals{};
    }
    if (month_ends) {
      out << label_row("               Summe " + german_month_name(this_date.month) + " " +
                           std::to_string(this_date.year),
                       month);
      month = Totals{};
    }
  }
  return all;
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
    out << "\n" << wrapped(tally_text(file->book.tally()), 0);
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
  }
}

}  // namespace netzwach::report
