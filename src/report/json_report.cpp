#include "report/json_report.h"

#include "report/anomaly_text.h"
#include "report/cp437_text.h"
#include "report/escape.h"
#include "report/part_text.h"
#include "report/report_sums.h"

namespace netzwach::report {

namespace {

std::string str(std::string_view text) {
  std::string out(1, '"');
  out += json_escape(text);
  out += '"';
  return out;
}

std::string stamp_or_null(DayNumber day, int minute, bool known) {
  if (!known) {
    return "null";
  }
  const LocalMinute m{day + minute / kMinutesPerDay, minute % kMinutesPerDay};
  return str(iso_date(m.day) + "T" + clock_time(m.minute));
}

std::string line_or_null(std::uint64_t line) {
  return line > 0 ? std::to_string(line) : std::string("null");
}

std::string part_json(const DayBook& book, DayNumber day, const DayPart& p) {
  const bool start_known = p.state != PeriodState::kStartUnknown;
  const bool end_known = p.state == PeriodState::kClosed || p.state == PeriodState::kStartUnknown ||
                         p.state == PeriodState::kClockWrong ||
                         (p.state == PeriodState::kOpen && p.counted);
  std::string out = "{\"zeitraum\":" + std::to_string(p.period);
  // A part that stands at one end of its period gives the other end as the file has it.
  LocalMinute other;
  bool has_other = false;
  if (p.state == PeriodState::kClockWrong || p.state == PeriodState::kEndBeforeStart) {
    if (const std::optional<LocalMinute> found = book.other_end(p.period)) {
      other = *found;
      has_other = true;
    }
  }
  if (p.state == PeriodState::kClockWrong && has_other) {
    out += ",\"beginn\":" + stamp_or_null(other.day, other.minute, true);
  } else {
    out += ",\"beginn\":" + stamp_or_null(day, p.from, start_known);
  }
  if (p.state == PeriodState::kEndBeforeStart && has_other) {
    out += ",\"ende\":" + stamp_or_null(other.day, other.minute, true);
  } else {
    out += ",\"ende\":" + stamp_or_null(day, p.to, end_known);
  }
  out += ",\"minuten\":" + (p.counted ? std::to_string(p.to - p.from) : std::string("null"));
  out += ",\"status\":" + str(state_key(p.state));
  out += ",\"gezaehlt\":" + std::string(p.counted ? "true" : "false");
  out += ",\"beginnt_hier\":" + std::string(p.starts_here ? "true" : "false");
  out += ",\"endet_hier\":" + std::string(p.ends_here ? "true" : "false");
  out += ",\"zeitumstellung\":" + std::string(p.time_change ? "true" : "false");
  out += ",\"uhr_beim_start_falsch\":" + std::string(p.clock_went_back ? "true" : "false");
  out += ",\"zeile_an\":" + line_or_null(p.start_line);
  out += ",\"zeile_aus\":" + line_or_null(p.end_line);
  out += ",\"hinweis\":" + str(part_remark(p)) + "}";
  return out;
}

std::string totals_json(const Totals& t) {
  return "\"minuten\":" + std::to_string(t.minutes) +
         ",\"ausfaelle\":" + std::to_string(t.switch_offs);
}

Totals write_file(const FileReport& file, Output& out) {
  out << "{\"datei\":" << str(printable_name(file.name)) << ",\"tage\":[";
  const FileSums sums = file_sums(file.book);
  bool first_day = true;
  for (const DaySum& sum : sums.days) {
    const DayNumber day = sum.day;
    const DayEntry& entry = *sum.entry;
    const std::vector<DayPart>& parts = entry.parts;
    const auto on = first_on(entry);
    const auto off = last_off(entry);
    out << (first_day ? "" : ",") << "\n{\"datum\":" << str(iso_date(day))
        << ",\"wochentag\":" << str(german_weekday(day))
        << ",\"erstes_an\":" << (on ? str(clock_time(*on)) : "null")
        << ",\"letztes_aus\":" << (off ? str(clock_time(*off)) : "null") << ","
        << totals_json(sum.totals) << ",\"auffaellig\":" << (entry.anomaly ? "true" : "false")
        << ",\"zeitraeume\":[";
    first_day = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      out << (i == 0 ? "" : ",") << part_json(file.book, day, parts[i]);
    }
    out << "]}";
  }
  out << "],\n\"wochen\":[";
  bool first = true;
  for (const WeekSum& week : sums.weeks) {
    out << (first ? "" : ",") << "{\"jahr\":" << std::to_string(week.week.year)
        << ",\"woche\":" << std::to_string(week.week.week) << "," << totals_json(week.totals)
        << "}";
    first = false;
  }
  out << "],\n\"monate\":[";
  first = true;
  for (const MonthSum& month : sums.months) {
    out << (first ? "" : ",") << "{\"jahr\":" << std::to_string(month.year)
        << ",\"monat\":" << std::to_string(month.month) << "," << totals_json(month.totals) << "}";
    first = false;
  }
  const Totals& all = sums.all;
  const PeriodTally& t = file.book.tally();
  out << "],\n\"summe\":{" << totals_json(all)
      << ",\"zeitraeume\":{\"abgeschlossen\":" << std::to_string(t.closed)
      << ",\"ende_unbekannt\":" << std::to_string(t.end_unknown)
      << ",\"beginn_unbekannt\":" << std::to_string(t.start_unknown)
      << ",\"zeiten_unbekannt\":" << std::to_string(t.both_unknown)
      << ",\"aus_vor_an\":" << std::to_string(t.end_before_start)
      << ",\"uhr_falsch\":" << std::to_string(t.clock_wrong)
      << ",\"offen\":" << std::to_string(t.open)
      << ",\"zeitumstellung\":" << std::to_string(t.time_change) << "}},\n\"auffaelligkeiten\":[";
  first = true;
  for (const Anomaly& a : file.anomalies) {
    out << (first ? "" : ",") << "\n{\"zeile\":" << std::to_string(a.line)
        << ",\"art\":" << str(anomaly_key(a.kind)) << ",\"text\":" << str(anomaly_message(a))
        << "}";
    first = false;
  }
  out << "],\"weitere_auffaelligkeiten\":" << std::to_string(file.anomalies_not_kept);
  out << ",\"vollstaendig_gelesen\":" << (file.read_failure.empty() ? "true" : "false") << "}";
  return all;
}

}  // namespace

void write_json_report(const std::vector<const FileReport*>& files, const ReportSettings& settings,
                       Output& out) {
  out << "{\"programm\":\"netzwach-auswertung\",\"version\":" << str(settings.version)
      << ",\"von\":" << (settings.first_day ? str(iso_date(*settings.first_day)) : "null")
      << ",\"bis\":" << (settings.last_day ? str(iso_date(*settings.last_day)) : "null")
      << ",\"dateien\":[";
  Totals report;
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << (i == 0 ? "\n" : ",\n");
    report += write_file(*files[i], out);
  }
  out << "],\n\"summe\":{" << totals_json(report) << "}}\n";
}

}  // namespace netzwach::report
