#pragma once

#include <string>

#include "report/day_book.h"

namespace netzwach::report {

/// An SVG drawing of a file's days: one row per day, one bar per period (a period over
/// midnight has a bar on each day it covers), open and unknown ends marked, days with an
/// anomaly highlighted. Every text in it is escaped.
std::string svg_timeline(const DayBook& book);

}  // namespace netzwach::report
