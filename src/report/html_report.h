#pragma once

#include <string>
#include <vector>

#include "report/file_report.h"
#include "report/output.h"
#include "report/report_settings.h"

namespace netzwach::report {

/// One self-contained page (style inline, no script, nothing loaded from anywhere): over
/// several files first the room's common switch-offs, then per file the timeline, the day
/// table, the week and month totals and the anomalies. Printable.
void write_html_report(const std::vector<const FileReport*>& files, const ReportSettings& settings,
                       Output& out);

/// A table cell of `text`, escaped; right-aligned where it holds a number.
std::string html_cell(const std::string& text, bool number = false);

}  // namespace netzwach::report
