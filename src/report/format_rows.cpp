#include "report/format_rows.h"

#include <array>

#include "report/prometheus_writer.h"
#include "report/report_writers.h"

namespace netzwach::report {

namespace {

std::unique_ptr<ReportTarget> text_output(const TargetMachine& machine,
                                          const Options& /*options*/) {
  return standard_output(machine, true);
}

std::unique_ptr<ReportTarget> byte_output(const TargetMachine& machine,
                                          const Options& /*options*/) {
  return standard_output(machine, false);
}

std::unique_ptr<ReportTarget> page(const TargetMachine& machine, const Options& options) {
  return page_file(machine, options.html_file);
}

std::unique_ptr<ReportTarget> metrics(const TargetMachine& machine, const Options& options) {
  return metrics_file(machine, options.prometheus_file);
}

constexpr std::array<FormatRow, 5> kFormats{{
    {Format::kText, text_writer, text_output, true},
    {Format::kCsv, csv_writer, byte_output, true},
    {Format::kJson, json_writer, byte_output, true},
    {Format::kHtml, html_writer, page, true},
    {Format::kPrometheus, prometheus_writer, metrics, false},
}};

}  // namespace

const FormatRow& format_row(Format format) {
  for (const FormatRow& row : kFormats) {
    if (row.format == format) {
      return row;
    }
  }
  return kFormats.front();
}

}  // namespace netzwach::report
