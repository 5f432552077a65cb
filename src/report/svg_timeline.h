#pragma once

#include <string>
#include <string_view>

#include "report/day_book.h"

namespace netzwach::report {

/// An SVG drawing of a file's days: one row per day, one bar per period (a period over
/// midnight has a bar on each day it covers), open and unknown ends marked, days with an
/// anomaly highlighted. Every text in it is escaped.
std::string svg_timeline(const DayBook& book);

/// What the timelines share: rows of this height below a line of hours, half a pixel a minute.
inline constexpr int kTimelineRowHeight = 20;
inline constexpr int kTimelineTop = 24;
/// Where a minute of the day lies on a timeline whose day starts at `left`, and the width of
/// the whole drawing.
int timeline_x(int left, int minute);
int timeline_width(int left);
/// The opening tag, of the CSS classes given, and the hour lines of a timeline `height` high;
/// `label` (plain text) names it for a screen reader.
std::string svg_timeline_start(int left, int height, std::string_view classes,
                               std::string_view label);
/// One day part's bar on the row whose top is `y`, with its mark for an unknown or open end.
std::string svg_bar(const DayPart& part, int left, int y);

}  // namespace netzwach::report
