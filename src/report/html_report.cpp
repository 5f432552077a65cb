#include "report/html_report.h"

#include <algorithm>
#include <map>
#include <utility>

#include "report/anomaly_text.h"
#include "report/cp437_text.h"
#include "report/escape.h"
#include "report/part_text.h"
#include "report/svg_timeline.h"

namespace netzwach::report {

namespace {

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

std::string cell(const std::string& text, bool number = false) {
  return std::string(number ? "<td class=\"zahl\">" : "<td>") + html_escape(text) + "</td>";
}

void write_sums(const char* title, const std::map<std::pair<int, int>, Totals>& sums, bool weeks,
                Output& out) {
  out << "<h3>" << title << "</h3>\n<table><tr><th>" << (weeks ? "Woche" : "Monat")
      << "</th><th class=\"zahl\">Zeit an</th><th class=\"zahl\">Stromausfälle</th></tr>\n";
  for (const auto& [key, totals] : sums) {
    const std::string label =
        weeks ? "KW " + std::to_string(key.second) + "/" + std::to_string(key.first)
              : german_month_name(key.second) + " " + std::to_string(key.first);
    out << "<tr>" << cell(label) << cell(hours_minutes(totals.minutes), true)
        << cell(std::to_string(totals.switch_offs), true) << "</tr>\n";
  }
  out << "</table>\n";
}

Totals write_file(const FileReport& file, Output& out) {
  out << "<section>\n<h2>" << html_escape("Auswertung von " + printable_name(file.name))
      << "</h2>\n"
      << svg_timeline(file.book)
      << "<table class=\"tage\"><tr><th>Tag</th><th>Zeiträume</th><th>erstes An</th>"
         "<th>letztes Aus</th><th class=\"zahl\">Zeit an</th>"
         "<th class=\"zahl\">Stromausfälle</th></tr>\n";
  Totals all;
  std::map<std::pair<int, int>, Totals> weeks;
  std::map<std::pair<int, int>, Totals> months;
  for (const auto& [day, entry] : file.book.days()) {
    const std::vector<DayPart>& parts = entry.parts;
    std::string spans;
    for (const DayPart& part : parts) {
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
    const Totals totals = day_totals(entry);
    const auto on = first_on(entry);
    const auto off = last_off(entry);
    out << (entry.anomaly ? "<tr class=\"auffaellig\">" : "<tr>") << cell(german_day(day)) << "<td>"
        << spans << "</td>" << cell(on ? clock_time(*on) : "-")
        << cell(off ? clock_time(*off) : "-") << cell(hours_minutes(totals.minutes), true)
        << cell(std::to_string(totals.switch_offs), true) << "</tr>\n";
    const IsoWeek week = iso_week(day);
    const CivilDate date = civil_date(day);
    weeks[{week.year, week.week}] += totals;
    months[{date.year, date.month}] += totals;
    all += totals;
  }
  out << "<tr><th colspan=\"4\">Summe</th><th class=\"zahl\">"
      << html_escape(hours_minutes(all.minutes)) << "</th><th class=\"zahl\">"
      << std::to_string(all.switch_offs) << "</th></tr>\n</table>\n";
  write_sums("Wochen", weeks, true, out);
  write_sums("Monate", months, false, out);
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

void write_html_report(const std::vector<const FileReport*>& files, const ReportSettings& settings,
                       Output& out) {
  out << "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>Netzwach-Auswertung</title>\n<style>"
      << kStyle << "</style>\n</head>\n<body>\n<h1>Netzwach-Auswertung</h1>\n";
  if (settings.first_day || settings.last_day) {
    out << "<p>"
        << html_escape((settings.first_day ? "vom " + german_day(*settings.first_day) : "") +
                       (settings.first_day && settings.last_day ? " " : "") +
                       (settings.last_day ? "bis " + german_day(*settings.last_day) : ""))
        << "</p>\n";
  }
  Totals report;
  for (const FileReport* file : files) {
    report += write_file(*file, out);
  }
  if (files.size() > 1) {
    out << "<p><strong>Summe aller Dateien: " << html_escape(hours_minutes(report.minutes))
        << "</strong></p>\n";
  }
  out << "<p class=\"fuss\">Die Summen zählen nur Zeiträume mit bekanntem Beginn und Ende.</p>\n"
         "</body>\n</html>\n";
}

}  // namespace netzwach::report
