/*
 * Writes the page in one pass from top to bottom, straight to an Output. write_html_report puts
 * out the head, the chosen range of days and, over several files, the room's section, then calls
 * write_file for each report. write_file takes its figures from a single file_sums call and
 * returns the totals, which the caller adds up for the closing lines. Nothing is rewritten later,
 * so the order of the calls is the order of the page.
 */
#include "report/html_report.h"

#include "report/anomaly_text.h"
#include "report/cp437_text.h"
#include "report/escape.h"
#include "report/part_text.h"
#include "report/report_sums.h"
#include "report/room_html.h"
#include "report/svg_timeline.h"

namespace netzwach::report {

namespace {

// The class names tie this sheet to the markup: zahl, auffaellig and auffaelligkeiten are written
// by the functions below, so such a name has to change in both places.
constexpr const char* kStyle = R"(
body { font-family: sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.4em; } h2 { font-size: 1.2em; margin-top: 1.5em; }
table { border-collapse: collapse; margin: 0.8em 0; }
th, td { border: 1px solid #bbb; padding: 2px 8px; text-align: left; vertical-align: top; }
td.zahl, th.zahl { text-align: right; }
tr.auffaellig td { background: #fde2e2; }
.zeitleiste { max-width: 100%; height: auto; font-size: 11px; }
.zeitleiste .zeile { fill: #fff; }
.zeitleiste .tag:nth-child(even) .zeile { fill: #f3f3f3; }
.zeitleiste .tag.auffaellig .zeile { fill: #fde2e2; }
.zeitleiste .raster { stroke: #ccc; stroke-width: 1; }
.zeitleiste .bar { fill: #2f6fb3; }
.zeitleiste .bar.ende_unbekannt, .zeitleiste .bar.beginn_unbekannt,
.zeitleiste .bar.aus_vor_an { fill: #9bb9da; stroke: #2f6fb3; stroke-dasharray: 3 2; }
.zeitleiste .bar.offen { fill: #5aa469; }
.zeitleiste .bar.zeitumstellung { fill: #e0a526; }
.zeitleiste .bar.auffaellig { stroke: #c62828; stroke-width: 2; }
.zeitleiste .ende { fill: #c62828; font-weight: bold; }
ul.auffaelligkeiten li { color: #8b1a1a; }
@media print {
  body { margin: 0; font-size: 10pt; }
  .zeitleiste .bar { print-color-adjust: exact; -webkit-print-color-adjust: exact; }
  tr, .tag { break-inside: avoid; }
}
)";

void write_week_sums(const std::vector<WeekSum>& weeks, Output& out) {
  out << "<h3>Wochen</h3>\n<table><tr><th>Woche"
      << "</th><th class=\"zahl\">Zeit an</th><th class=\"zahl\">Stromausfälle</th></tr>\n";
  for (const WeekSum& week : weeks) {
    out << "<tr>"
        << html_cell("KW " + std::to_string(week.week.week) + "/" + std::to_string(week.week.year))
        << html_cell(hours_minutes(week.totals.minutes), true)
        << html_cell(std::to_string(week.totals.switch_offs), true) << "</tr>\n";
  }
  out << "</table>\n";
}

void write_month_sums(const std::vector<MonthSum>& months, Output& out) {
  out << "<h3>Monate</h3>\n<table><tr><th>Monat"
      << "</th><th class=\"zahl\">Zeit an</th><th class=\"zahl\">Stromausfälle</th></tr>\n";
  for (const MonthSum& month : months) {
    out << "<tr>" << html_cell(german_month_name(month.month) + " " + std::to_string(month.year))
        << html_cell(hours_minutes(month.totals.minutes), true)
        << html_cell(std::to_string(month.totals.switch_offs), true) << "</tr>\n";
  }
  out << "</table>\n";
}

// The order of the writes fixes the section: timeline, day table, week and month sums, anomalies.
// The caller needs the returned totals for the sum over all files.
Totals write_file(const FileReport& file, Output& out) {
  out << "<section>\n<h2>" << html_escape("Auswertung von " + printable_name(file.name))
      << "</h2>\n"
      << svg_timeline(file.book)
      << "<table class=\"tage\"><tr><th>Tag</th><th>Zeiträume</th><th>erstes An</th>"
         "<th>letztes Aus</th><th class=\"zahl\">Zeit an</th>"
         "<th class=\"zahl\">Stromausfälle</th></tr>\n";
  const FileSums sums = file_sums(file.book);
  for (const DaySum& sum : sums.days) {
    const DayEntry& entry = *sum.entry;
    // The cell is put together by hand because html_cell would escape the line break tags between
    // the parts. Each part is escaped before it is joined, so only the breaks stay markup.
    std::string spans;
    for (const DayPart& part : entry.parts) {
      std::string text = part_span(part);
      const std::string duration = part_duration(part);
      const std::string remark = part_remark(part);
      if (!duration.empty()) {
        text += " (" + duration + ")";
      }
      if (!remark.empty()) {
        text += " " + remark;
      }
      spans += (spans.empty() ? "" : "<br>") + html_escape(text);
    }
    // A day may have no switch-on or no switch-off to show; the cell then holds a dash, so that
    // each row keeps its six cells.
    const auto on = first_on(entry);
    const auto off = last_off(entry);
    out << (entry.anomaly ? "<tr class=\"auffaellig\">" : "<tr>") << html_cell(german_day(sum.day))
        << "<td>" << spans << "</td>" << html_cell(on ? clock_time(*on) : "-")
        << html_cell(off ? clock_time(*off) : "-")
        << html_cell(hours_minutes(sum.totals.minutes), true)
        << html_cell(std::to_string(sum.totals.switch_offs), true) << "</tr>\n";
  }
  const Totals& all = sums.all;
  // The label spans the four columns before "Zeit an", so that the two totals stand under their
  // own columns: 4 + 2 makes the six of the header.
  out << "<tr><th colspan=\"4\">Summe</th><th class=\"zahl\">"
      << html_escape(hours_minutes(all.minutes)) << "</th><th class=\"zahl\">"
      << std::to_string(all.switch_offs) << "</th></tr>\n</table>\n";
  write_week_sums(sums.weeks, out);
  write_month_sums(sums.months, out);
  if (!file.anomalies.empty()) {
    out << "<h3>Auffälligkeiten</h3>\n<ul class=\"auffaelligkeiten\">\n";
    for (const Anomaly& a : file.anomalies) {
      out << "<li>" << html_escape("Zeile " + std::to_string(a.line) + ": " + anomaly_message(a))
          << "</li>\n";
    }
    if (file.anomalies_not_kept > 0) {
      out << "<li>" << std::to_string(file.anomalies_not_kept) << " weitere Auffälligkeiten</li>\n";
    }
    out << "</ul>\n";
  }
  out << "</section>\n";
  return all;
}

}  // namespace

// Callers pass plain text: text that is already escaped would be escaped a second time here.
std::string html_cell(const std::string& text, bool number) {
  return std::string(number ? "<td class=\"zahl\">" : "<td>") + html_escape(text) + "</td>";
}

void write_html_report(const std::vector<const FileReport*>& files, const ReportSettings& settings,
                       Output& out) {
  // The room's style goes in under the same condition as the room's section below, more than one
  // file; the two tests have to stay alike.
  out << "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>Netzwach-Auswertung</title>\n<style>"
      << kStyle << (files.size() > 1 ? room_style() : "")
      << "</style>\n</head>\n<body>\n<h1>Netzwach-Auswertung</h1>\n";
  // Either bound may stand alone: with only the last day the line reads "bis" and the date. The
  // blank between the halves appears only when both are set.
  if (settings.first_day || settings.last_day) {
    out << "<p>"
        << html_escape((settings.first_day ? "vom " + german_day(*settings.first_day) : "") +
                       (settings.first_day && settings.last_day ? " " : "") +
                       (settings.last_day ? "bis " + german_day(*settings.last_day) : ""))
        << "</p>\n";
  }
  if (files.size() > 1) {
    write_room_html(find_room(files, settings.together), files, out);
  }
  // Both are gathered over all files: report feeds the sum line for several files, tally the
  // sentence at the foot, which is written for a single file too.
  Totals report;
  PeriodTally tally;
  for (const FileReport* file : files) {
    report += write_file(*file, out);
    tally += file->book.tally();
  }
  if (files.size() > 1) {
    out << "<p><strong>Summe aller Dateien: " << html_escape(hours_minutes(report.minutes))
        << "</strong></p>\n";
  }
  out << "<p class=\"fuss\">" << html_escape(sums_sentence(tally, settings.count_open, "Zeiträume"))
      << "</p>\n</body>\n</html>\n";
}

}  // namespace netzwach::report
