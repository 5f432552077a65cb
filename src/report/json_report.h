#pragma once

#include <vector>

#include "report/file_report.h"
#include "report/output.h"
#include "report/report_settings.h"

namespace netzwach::report {

/// One object per file, in it one object per day with its periods; ISO dates, minutes as
/// numbers, UTF-8.
void write_json_report(const std::vector<const FileReport*>& files, const ReportSettings& settings,
                       Output& out);

}  // namespace netzwach::report
