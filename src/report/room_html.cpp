/*
 * Writes the room's section of the HTML page: explanation, timeline, legend, a table of machines
 * and a table of common switch-offs. The wording, time spans and machine numbers come from the
 * functions of the text report, so both say the same. The room has to be the one found for the
 * same `files`, since its counts are looked up by place in that list.
 */
#include "report/room_html.h"

#include "report/cp437_text.h"
#include "report/escape.h"
#include "report/html_report.h"
#include "report/room_text.h"
#include "report/room_timeline.h"

namespace netzwach::report {

namespace {

// The selectors are bound to .zeitleiste because the tables below the drawing also use the classes
// rechner and gemeinsam. The part-transparent fill lets the bars show through the marks.
constexpr const char* kRoomStyle = R"(.zeitleiste .rechner { fill: #444; }
.zeitleiste .tagesgrenze { stroke: #888; stroke-width: 1; }
.zeitleiste .gemeinsam { fill: #c62828; fill-opacity: 0.8; }
p.legende { font-size: 0.9em; color: #8b1a1a; }
)";

void write_machines(const Room& room, const std::vector<const FileReport*>& files, Output& out) {
  out << "<table class=\"rechner\"><tr><th>Nr</th><th>Datei</th><th class=\"zahl\">gemeinsam"
         "</th><th class=\"zahl\">allein</th></tr>\n";
  for (std::size_t file = 0; file < files.size(); ++file) {
    // Numbered from 1, as machine_numbers does, so the numbers in the second table can be looked
    // up here.
    out << "<tr>" << html_cell(std::to_string(file + 1), true)
        << html_cell(printable_name(files[file]->name))
        << html_cell(std::to_string(room.in_common[file]), true)
        << html_cell(std::to_string(room.alone[file].size()), true) << "</tr>\n";
  }
  out << "</table>\n";
}

void write_common(const Room& room, Output& out) {
  if (room.common.empty()) {
    out << "<p>Keine gemeinsame Ausschaltung.</p>\n";
    return;
  }
  out << "<table class=\"gemeinsam\"><tr><th>Tag</th><th>Zeit</th><th>Rechner</th>"
         "<th>liefen weiter</th><th>waren aus</th><th>unbekannt</th></tr>\n";
  for (const CommonSwitchOff& common : room.common) {
    // The day is that of the first minute, also where the group runs past midnight.
    out << "<tr>" << html_cell(german_day(common.first.day)) << html_cell(common_span(common))
        << html_cell(machine_numbers(common.machines)) << html_cell(machine_numbers(common.ran_on))
        << html_cell(machine_numbers(common.were_off)) << html_cell(machine_numbers(common.unknown))
        << "</tr>\n";
  }
  out << "</table>\n";
}

}  // namespace

std::string_view room_style() {
  return kRoomStyle;
}

void write_room_html(const Room& room, const std::vector<const FileReport*>& files, Output& out) {
  out << "<section class=\"raum\">\n<h2>Gemeinsame Ausschaltungen</h2>\n<p>"
      << html_escape(room_explanation(room.together)) << "</p>\n";
  write_room_timeline(room, files, out);
  // The legend names the colour set in kRoomStyle, so the two have to change together.
  out << "<p class=\"legende\">Rot: die Minuten einer gemeinsamen Ausschaltung, auf den Zeilen "
         "ihrer Rechner.</p>\n";
  write_machines(room, files, out);
  write_common(room, out);
  out << "</section>\n";
}

}  // namespace netzwach::report
