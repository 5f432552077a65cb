/*
 * Draws the room as one SVG: for each day that any file has, a block with one row per machine, the
 * machine's running times as bars and the common switch-offs as marks over them. Days go down the
 * page in ascending order, and rows keep the order of `files`, whose places also identify the
 * machines in the room. Two orderings carry the work: each file's days are read by a cursor that
 * moves forward once, and a day's common switch-offs are found by binary search.
 */
#include "report/room_timeline.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "report/cp437_text.h"
#include "report/escape.h"
#include "report/room_text.h"
#include "report/svg_timeline.h"

namespace netzwach::report {

namespace {

constexpr int kLeft = 280;
constexpr int kMachineX = 96;
constexpr int kRow = kTimelineRowHeight;
constexpr std::size_t kLabelLength = 28;
constexpr int kMarkWidth = 6;

std::string num(std::int64_t value) {
  return std::to_string(value);
}

// "1 …sse1/NETZWACH.DAT": paths differ nearer their end than their start.
std::string machine_label(std::size_t place, const std::string& name) {
  std::string label = printable_name(name);
  std::size_t chars = 0;
  std::size_t cut = label.size();
  // Steps back byte by byte and counts the bytes that are not UTF-8 continuation bytes, so the cut
  // falls at the start of a character. A name of 28 characters or fewer reaches 0 and stays whole;
  // of 30, the last 28 remain behind the ellipsis.
  while (cut > 0 && chars < kLabelLength) {
    --cut;
    if ((static_cast<unsigned char>(label[cut]) & 0xC0U) != 0x80U) {
      ++chars;
    }
  }
  if (cut > 0) {
    label = "\xE2\x80\xA6" + label.substr(cut);
  }
  return std::to_string(place + 1) + " " + label;
}

std::set<DayNumber> days_of(const std::vector<const FileReport*>& files) {
  std::set<DayNumber> days;
  for (const FileReport* file : files) {
    for (const auto& entry : file->book.days()) {
      days.insert(entry.first);
    }
  }
  return days;
}

// The mark of a common switch-off on one machine's row of `day`; empty where it lies on
// other days. A switch-off at midnight ends the day before, so it is marked on both.
std::string mark(const CommonSwitchOff& common, DayNumber day, int y) {
  const std::int64_t base = std::int64_t{day} * kMinutesPerDay;
  // Both ends are clipped to the day, as minutes from 0 to 1440. A group from 23:59 to 00:01 gives
  // 1439 to 1440 on the first day and 0 to 1 on the next; on the day after that, `to` is negative
  // and no mark is drawn.
  const std::int64_t from = std::max(common.first.absolute(), base) - base;
  const std::int64_t to = std::min(common.last.absolute(), base + kMinutesPerDay) - base;
  if (from > to) {
    return {};
  }
  // Half the mark's width is added on either side, so that a single minute is still 6 units wide
  // and centred on its place.
  const int x = timeline_x(kLeft, static_cast<int>(from)) - kMarkWidth / 2;
  const int width = timeline_x(kLeft, static_cast<int>(to)) -
                    timeline_x(kLeft, static_cast<int>(from)) + kMarkWidth;
  return "<rect class=\"gemeinsam\" x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" +
         num(width) + "\" height=\"" + num(kRow) + "\"><title>" +
         html_escape("Gemeinsame Ausschaltung " + german_day(common.first.day) + " " +
                     common_span(common) + ", Rechner " + machine_numbers(common.machines)) +
         "</title></rect>";
}

// One machine's row of `day`, with `entry` its day where it has one.
std::string machine_row(std::span<const CommonSwitchOff> on_day, const FileReport& file,
                        std::size_t place, DayNumber day, const DayEntry* entry, int y) {
  std::string out = "<rect class=\"zeile\" x=\"0\" y=\"" + num(y) + "\" width=\"" +
                    num(timeline_width(kLeft)) + "\" height=\"" + num(kRow) + "\"/>";
  // The date stands once per day, on the first machine's row.
  if (place == 0) {
    out += "<text class=\"datum\" x=\"4\" y=\"" + num(y + kRow - 6) + "\">" +
           html_escape(german_day(day)) + "</text>";
  }
  // The label may be shortened, so its title holds the full name.
  out += "<text class=\"rechner\" x=\"" + num(kMachineX) + "\" y=\"" + num(y + kRow - 6) + "\">" +
         html_escape(machine_label(place, file.name)) + "<title>" +
         html_escape(printable_name(file.name)) + "</title></text>";
  if (entry != nullptr) {
    for (const DayPart& part : entry->parts) {
      out += svg_bar(part, kLeft, y);
    }
  }
  // Comes after the bars because SVG paints later elements on top. A machine without an entry for
  // this day can still get a mark, from a switch-off at the midnight before.
  for (const CommonSwitchOff& common : on_day) {
    if (std::binary_search(common.machines.begin(), common.machines.end(), place)) {
      out += mark(common, day, y);
    }
  }
  return out;
}

// The common switch-offs that touch `day`: they are in time order, and none overlaps another.
std::span<const CommonSwitchOff> common_on(const Room& room, DayNumber day) {
  // Both searches need first and last minutes to ascend through room.common, as find_room leaves
  // them. The upper bound includes minute 1440, in step with mark, so a switch-off at the closing
  // midnight is found for this day too.
  const std::int64_t base = std::int64_t{day} * kMinutesPerDay;
  const auto first =
      std::partition_point(room.common.begin(), room.common.end(),
                           [base](const CommonSwitchOff& c) { return c.last.absolute() < base; });
  const auto end = std::partition_point(first, room.common.end(), [base](const CommonSwitchOff& c) {
    return c.first.absolute() <= base + kMinutesPerDay;
  });
  return {first, end};
}

}  // namespace

void write_room_timeline(const Room& room, const std::vector<const FileReport*>& files,
                         Output& out) {
  const std::set<DayNumber> days = days_of(files);
  const int day_height = static_cast<int>(files.size()) * kRow;
  // The height is fixed before any row is drawn: 10 days of 3 files take 30 rows, whether or not
  // each file has each day.
  const int height = kTimelineTop + static_cast<int>(days.size()) * day_height + 4;
  out << svg_timeline_start(kLeft, height, "zeitleiste raum", "Zeitleiste des Raums je Rechner");
  // Each file's days are walked along with the room's, all in the same order.
  using DayIterator = std::map<DayNumber, DayEntry>::const_iterator;
  std::vector<DayIterator> next;
  std::vector<DayIterator> ends;
  for (const FileReport* file : files) {
    next.push_back(file->book.days().begin());
    ends.push_back(file->book.days().end());
  }
  int y = kTimelineTop;
  std::string text;
  for (const DayNumber day : days) {
    text = "<g class=\"tag\">";
    const std::span<const CommonSwitchOff> on_day = common_on(room, day);
    for (std::size_t place = 0; place < files.size(); ++place) {
      const DayEntry* entry = nullptr;
      // `days` holds every file's days in ascending order, so a cursor cannot fall behind; it
      // waits where its file lacks the day, and the row is drawn without bars.
      if (next[place] != ends[place] && next[place]->first == day) {
        entry = &next[place]->second;
        ++next[place];
      }
      text +=
          machine_row(on_day, *files[place], place, day, entry, y + static_cast<int>(place) * kRow);
    }
    text += "<line class=\"tagesgrenze\" x1=\"0\" y1=\"" + num(y) + "\" x2=\"" +
            num(timeline_width(kLeft)) + "\" y2=\"" + num(y) + "\"/></g>\n";
    out << text;
    y += day_height;
  }
  out << "</svg>\n";
}

}  // namespace netzwach::report
