/*
 * Lays out the room's part of the text report in fixed columns, and provides the wording that the
 * HTML section and the timeline share with it. Columns are measured by display width, because
 * names and dashes may take more bytes than places on the screen. The widths in the headings and
 * in the rows are given separately and have to agree.
 */
#include "report/room_text.h"

#include "report/cp437_text.h"
#include "report/text_layout.h"

namespace netzwach::report {

namespace {

// A column's text and at least one blank after it, however long the text.
void column(std::string& line, const std::string& text, std::size_t width) {
  pad_right(line, text, width);
  // A text as wide as its column or wider is not cut: it gets one blank and pushes the rest of the
  // line to the right.
  if (display_width(text) >= width) {
    line += ' ';
  }
}

std::string end_of(std::string line) {
  // For a line of blanks alone, npos + 1 wraps to 0 and the line becomes empty.
  line.resize(line.find_last_not_of(' ') + 1);
  return line + "\n";
}

void write_machines(const Room& room, const std::vector<const FileReport*>& files, Output& out) {
  // These four places match the two-digit number and two blanks of each row; with 54 and twice 10
  // a line is 78 wide.
  std::string heading = "Nr  ";
  column(heading, "Datei", 54);
  pad_left(heading, "gemeinsam", 10);
  pad_left(heading, "allein", 10);
  out << heading << "\n";
  for (std::size_t file = 0; file < files.size(); ++file) {
    std::string line;
    pad_left(line, std::to_string(file + 1), 2);
    line += "  ";
    column(line, printable_name(files[file]->name), 54);
    pad_left(line, std::to_string(room.in_common[file]), 10);
    pad_left(line, std::to_string(room.alone[file].size()), 10);
    out << line << "\n";
  }
}

void write_common(const CommonSwitchOff& common, Output& out) {
  std::string line;
  column(line, german_day(common.first.day), 15);
  column(line, common_span(common), 14);
  column(line, machine_numbers(common.machines), 12);
  column(line, machine_numbers(common.ran_on), 15);
  column(line, machine_numbers(common.were_off), 12);
  line += machine_numbers(common.unknown);
  out << end_of(line);
}

}  // namespace

std::string machine_numbers(const std::vector<std::size_t>& places) {
  if (places.empty()) {
    return "-";
  }
  std::string text;
  // Needs ascending places. Each pass takes one run of neighbours: {0, 1, 3, 4, 5} gives "1, 2"
  // for the first run, as a dash needs at least three, and then "4–6".
  for (std::size_t i = 0; i < places.size();) {
    std::size_t last = i;
    while (last + 1 < places.size() && places[last + 1] == places[last] + 1) {
      ++last;
    }
    text += (text.empty() ? "" : ", ") + std::to_string(places[i] + 1);
    if (last > i) {
      text += (last == i + 1 ? ", " : "\xE2\x80\x93") + std::to_string(places[last] + 1);
    }
    i = last + 1;
  }
  return text;
}

std::string common_span(const CommonSwitchOff& common) {
  std::string span = clock_time(common.first.minute);
  // Compares day and minute, though just the clock times are printed: a group over midnight reads
  // "23:59–00:00".
  if (!(common.last == common.first)) {
    span += "\xE2\x80\x93" + clock_time(common.last.minute);
  }
  return span;
}

std::string room_explanation(int together) {
  return "Ausschaltungen von mindestens " + std::to_string(together) +
         " Rechnern, jede höchstens eine Minute nach der vorigen. Am geschalteten Netz ist "
         "das so oft der Feierabend des Raums wie ein Stromausfall: das Protokoll kennt nur die "
         "Minute. Ein Rechner, dessen Uhr um Minuten falsch geht, fällt aus seiner Gruppe und "
         "zählt dann als allein ausgeschaltet. Neben jeder gemeinsamen stehen die anderen "
         "Rechner: die weiterliefen, die schon aus waren, und die, deren Protokoll es nicht "
         "weiß.";
}

void write_room_text(const Room& room, const std::vector<const FileReport*>& files, Output& out) {
  out << "\n\nGemeinsame Ausschaltungen\n\n" << wrapped(room_explanation(room.together), 0) << "\n";
  write_machines(room, files, out);
  out << "\n";
  // The machines are listed in either case; without a common switch-off a sentence replaces the
  // table.
  if (room.common.empty()) {
    out << "Keine gemeinsame Ausschaltung.\n";
    return;
  }
  std::string heading;
  column(heading, "Tag", 15);
  column(heading, "Zeit", 14);
  column(heading, "Rechner", 12);
  column(heading, "liefen weiter", 15);
  column(heading, "waren aus", 12);
  heading += "unbekannt";
  out << heading << "\n" << rule();
  for (const CommonSwitchOff& common : room.common) {
    write_common(common, out);
  }
  out << rule();
}

}  // namespace netzwach::report
