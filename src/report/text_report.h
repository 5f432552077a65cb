#pragma once

#include <vector>

#include "report/file_report.h"
#include "report/output.h"
#include "report/report_settings.h"

namespace netzwach::report {

/// The report for people: German, 80 columns, UTF-8 (the caller converts to the locale).
void write_text_report(const std::vector<const FileReport*>& files, const ReportSettings& settings,
                       Output& out);

}  // namespace netzwach::report
