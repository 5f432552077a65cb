/*
 * Writes the JSON text piece by piece, without building a tree of values first. write_json_report
 * opens the outer object and calls write_file for each report; that sends the head of a day
 * straight to the Output but collects the day's parts in one string through append_part. The
 * totals that write_file returns add up to the overall sum. Commas and brackets are placed by
 * hand, so a new member must bring its own comma.
 */
#include "report/json_report.h"

#include <array>
#include <charconv>

#include "report/anomaly_text.h"
#include "report/cp437_text.h"
#include "report/escape.h"
#include "report/json_values.h"
#include "report/part_text.h"
#include "report/report_sums.h"
#include "report/room_json.h"

namespace netzwach::report {

namespace {

// The day parts are most of a large file's JSON: they are appended to one buffer, without
// strings of their own.
void append_stamp_or_null(std::string& out, DayNumber day, int minute, bool known) {
  if (!known) {
    out += "null";
    return;
  }
  // Minute 1440, the end of a part that reaches midnight, has no place in a LocalMinute: 1440 /
  // 1440 adds one day and 1440 % 1440 leaves minute 0, so it is written as 00:00 of the next day.
  append_json_minute(out, LocalMinute{day + minute / kMinutesPerDay, minute % kMinutesPerDay});
}

void append_number_or_null(std::string& out, std::uint64_t number, bool known) {
  if (!known) {
    out += "null";
    return;
  }
  // The largest 64-bit number has 20 digits, so 24 places suffice and the result needs no check
  // for an error.
  std::array<char, 24> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  out.append(digits.data(), result.ptr);
}

void append_flag(std::string& out, std::string_view key, bool value) {
  out += key;
  out += value ? "true" : "false";
}

void append_part(std::string& out, const DayBook& book, DayNumber day, const DayPart& p) {
  const bool start_known = p.state != PeriodState::kStartUnknown;
  // An open period has an end to show only when it is counted; otherwise its end is null.
  const bool end_known = p.state == PeriodState::kClosed || p.state == PeriodState::kStartUnknown ||
                         p.state == PeriodState::kClockWrong ||
                         (p.state == PeriodState::kOpen && p.counted);
  out += "{\"zeitraum\":";
  append_number_or_null(out, p.period, true);
  // A part that stands at one end of its period gives the other end as the file has it.
  LocalMinute other;
  bool has_other = false;
  if (p.state == PeriodState::kClockWrong || p.state == PeriodState::kEndBeforeStart) {
    // There may be no other end to find; has_other then stays false and both stamps are made from
    // the part's own minutes or become null.
    if (const std::optional<LocalMinute> found = book.other_end(p.period)) {
      other = *found;
      has_other = true;
    }
  }
  out += ",\"beginn\":";
  // With a wrong clock the other end is the beginning of the period. If none was found, p.from is
  // written, since start_known holds for this state.
  if (p.state == PeriodState::kClockWrong && has_other) {
    append_stamp_or_null(out, other.day, other.minute, true);
  } else {
    append_stamp_or_null(out, day, p.from, start_known);
  }
  out += ",\"ende\":";
  // Here the other end is the end of the period. end_known is false for this state, so without a
  // found end the value is null and p.to is not shown.
  if (p.state == PeriodState::kEndBeforeStart && has_other) {
    append_stamp_or_null(out, other.day, other.minute, true);
  } else {
    append_stamp_or_null(out, day, p.to, end_known);
  }
  out += ",\"minuten\":";
  // The difference is worked out before the test, but written only for a counted part: from 478 to
  // 1051 gives 573, an uncounted part gives null.
  append_number_or_null(out, static_cast<std::uint64_t>(p.to - p.from), p.counted);
  out += ",\"status\":\"";
  out += json_escape(state_key(p.state));
  out += '"';
  append_flag(out, ",\"gezaehlt\":", p.counted);
  append_flag(out, ",\"beginnt_hier\":", p.starts_here);
  append_flag(out, ",\"endet_hier\":", p.ends_here);
  append_flag(out, ",\"zeitumstellung\":", p.time_change);
  append_flag(out, ",\"uhr_beim_start_falsch\":", p.clock_went_back);
  out += ",\"zeile_an\":";
  // A line number of 0 stands for none and becomes null.
  append_number_or_null(out, p.start_line, p.start_line > 0);
  out += ",\"zeile_aus\":";
  append_number_or_null(out, p.end_line, p.end_line > 0);
  out += ",\"hinweis\":\"";
  out += json_escape(part_remark_text(p));
  out += "\"}";
}

// Gives bare members without braces, so that callers can set them among others in an object of
// their own.
std::string totals_json(const Totals& t) {
  return "\"minuten\":" + std::to_string(t.minutes) +
         ",\"ausfaelle\":" + std::to_string(t.switch_offs);
}

Totals write_file(const FileReport& file, Output& out) {
  out << "{\"datei\":" << json_string(printable_name(file.name)) << ",\"tage\":[";
  const FileSums sums = file_sums(file.book);
  std::string text;
  bool first_day = true;
  for (const DaySum& sum : sums.days) {
    const DayNumber day = sum.day;
    const DayEntry& entry = *sum.entry;
    const std::vector<DayPart>& parts = entry.parts;
    const auto on = first_on(entry);
    const auto off = last_off(entry);
    out << (first_day ? "" : ",") << "\n{\"datum\":" << json_string(iso_date(day))
        << ",\"wochentag\":" << json_string(german_weekday(day))
        << ",\"erstes_an\":" << (on ? json_string(clock_time(*on)) : "null")
        << ",\"letztes_aus\":" << (off ? json_string(clock_time(*off)) : "null") << ","
        << totals_json(sum.totals) << ",\"auffaellig\":" << (entry.anomaly ? "true" : "false")
        << ",\"zeitraeume\":[";
    first_day = false;
    text.clear();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) {
        text += ',';
      }
      append_part(text, file.book, day, parts[i]);
    }
    out << text << "]}";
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
  // The flag has to be set again before each array, or its first element would get a comma in
  // front.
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
        << ",\"art\":" << json_string(anomaly_key(a.kind))
        << ",\"text\":" << json_string(anomaly_message(a)) << "}";
    first = false;
  }
  out << "],\"weitere_auffaelligkeiten\":" << std::to_string(file.anomalies_not_kept);
  // A file with a read failure still gives a whole object with what was gathered; this flag is
  // what tells the reader that the figures may be incomplete.
  out << ",\"vollstaendig_gelesen\":" << (file.read_failure.empty() ? "true" : "false") << "}";
  return all;
}

}  // namespace

void write_json_report(const std::vector<const FileReport*>& files, const ReportSettings& settings,
                       Output& out) {
  out << "{\"programm\":\"netzwach-auswertung\",\"version\":" << json_string(settings.version)
      << ",\"von\":" << (settings.first_day ? json_string(iso_date(*settings.first_day)) : "null")
      << ",\"bis\":" << (settings.last_day ? json_string(iso_date(*settings.last_day)) : "null")
      << ",\"dateien\":[";
  Totals report;
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << (i == 0 ? "\n" : ",\n");
    report += write_file(*files[i], out);
  }
  out << "],\n\"summe\":{" << totals_json(report) << "}";
  if (files.size() > 1) {
    // No comma is written before this call, so write_room_json has to begin with one for the outer
    // object to stay valid.
    write_room_json(find_room(files, settings.together), files, out);
  }
  out << "}\n";
}

}  // namespace netzwach::report
