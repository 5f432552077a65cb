#pragma once

#include <vector>

#include "report/file_report.h"
#include "report/output.h"
#include "report/report_settings.h"

namespace netzwach::report {

/// One self-contained page (style inline, no script, nothing loaded from anywhere): per file
/// the timeline, the day table, the week and month totals and the anomalies. Printable.
void write_html_report(const std::vector<const FileReport*>& files, const ReportSettings& settings,
                       Output& out);

}  // namespace netzwach::report
