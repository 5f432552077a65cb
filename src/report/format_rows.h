#pragma once

#include <memory>

#include "report/format_writer.h"
#include "report/options.h"
#include "report/report_target.h"

namespace netzwach::report {

/// One output format: its writer, where its bytes go, and what an unreadable protocol means.
struct FormatRow {
  Format format;
  MakeWriter writer;
  std::unique_ptr<ReportTarget> (*target)(const TargetMachine& machine, const Options& options);
  /// Whether an unreadable protocol makes the exit status 1; the metrics count it as a value.
  bool unreadable_fails;
};

const FormatRow& format_row(Format format);

}  // namespace netzwach::report
