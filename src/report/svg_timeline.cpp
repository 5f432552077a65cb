#include "report/svg_timeline.h"

#include "report/escape.h"
#include "report/part_text.h"

namespace netzwach::report {

namespace {

constexpr int kLabelWidth = 120;
constexpr int kRowHeight = kTimelineRowHeight;
constexpr int kDayWidth = 720;  // half a pixel per minute
constexpr int kUnknownEndWidth = 24;

std::string num(int value) {
  return std::to_string(value);
}

}  // namespace

int timeline_x(int left, int minute) {
  return left + minute / 2;
}

int timeline_width(int left) {
  return left + kDayWidth + 16;
}

std::string svg_bar(const DayPart& part, int left, int y) {
  std::string classes = "bar ";
  classes += state_key(part.state);
  int from = part.from;
  int to = part.to;
  std::string mark;
  switch (part.state) {
    case PeriodState::kEndUnknown:
    case PeriodState::kEndBeforeStart:
      to = from + kUnknownEndWidth * 2;
      mark = "?";
      break;
    case PeriodState::kStartUnknown:
    case PeriodState::kClockWrong:
      from = to - kUnknownEndWidth * 2;
      mark = "?";
      break;
    case PeriodState::kOpen:
      if (!part.up_to_now && part.starts_here && !part.counted) {
        to = kMinutesPerDay;
      }
      mark = part.up_to_now || !part.counted ? "\xE2\x96\xB6" : "";
      break;
    default:
      break;
  }
  from = std::max(from, 0);
  to = std::min(std::max(to, from), kMinutesPerDay);
  if (part.time_change) {
    classes += " zeitumstellung";
  }
  if (part.clock_went_back) {
    classes += " auffaellig";
  }
  const int x = timeline_x(left, from);
  const int width = std::max(timeline_x(left, to) - x, 2);
  std::string title = part_span(part);
  const std::string duration = part_duration(part);
  const std::string remark = part_remark(part);
  if (!duration.empty()) {
    title += " (" + duration + ")";
  }
  if (!remark.empty()) {
    title += ", " + remark;
  }
  std::string out = "<rect class=\"" + classes + "\" data-period=\"" + std::to_string(part.period) +
                    "\" x=\"" + num(x) + "\" y=\"" + num(y + 3) + "\" width=\"" + num(width) +
                    "\" height=\"" + num(kRowHeight - 6) + "\"><title>" + html_escape(title) +
                    "</title></rect>";
  if (!mark.empty()) {
    const bool before =
        part.state == PeriodState::kStartUnknown || part.state == PeriodState::kClockWrong;
    const int mark_x = before ? x - 9 : x + width + 2;
    out += "<text class=\"ende\" x=\"" + num(mark_x) + "\" y=\"" + num(y + kRowHeight - 6) + "\">" +
           html_escape(mark) + "</text>";
  }
  return out;
}

std::string svg_timeline_start(int left, int height, std::string_view classes,
                               std::string_view label) {
  const int width = timeline_width(left);
  std::string out = "<svg class=\"" + std::string(classes) +
                    "\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + num(width) + " " +
                    num(height) + "\" width=\"" + num(width) + "\" height=\"" + num(height) +
                    "\" role=\"img\" aria-label=\"" + std::string(label) + "\">\n";
  for (int hour = 0; hour <= 24; hour += 2) {
    const int x = timeline_x(left, hour * 60);
    out += "<line class=\"raster\" x1=\"" + num(x) + "\" y1=\"" + num(kTimelineTop - 4) +
           "\" x2=\"" + num(x) + "\" y2=\"" + num(height - 4) + "\"/><text class=\"stunde\" x=\"" +
           num(x) + "\" y=\"14\">" + num(hour) + "</text>\n";
  }
  return out;
}

std::string svg_timeline(const DayBook& book) {
  const int rows = static_cast<int>(book.days().size());
  const int height = kTimelineTop + rows * kRowHeight + 4;
  const int width = timeline_width(kLabelWidth);
  std::string out = svg_timeline_start(kLabelWidth, height, "zeitleiste", "Zeitleiste der Tage");
  int y = kTimelineTop;
  for (const auto& [day, entry] : book.days()) {
    out += "<g class=\"tag" + std::string(entry.anomaly ? " auffaellig" : "") + "\">";
    out += "<rect class=\"zeile\" x=\"0\" y=\"" + num(y) + "\" width=\"" + num(width) +
           "\" height=\"" + num(kRowHeight) + "\"/>";
    out += "<text class=\"datum\" x=\"4\" y=\"" + num(y + kRowHeight - 6) + "\">" +
           html_escape(german_day(day)) + "</text>";
    for (const DayPart& part : entry.parts) {
      out += svg_bar(part, kLabelWidth, y);
    }
    out += "</g>\n";
    y += kRowHeight;
  }
  return out + "</svg>\n";
}

}  // namespace netzwach::report
