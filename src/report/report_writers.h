#pragma once

#include <memory>

#include "report/format_writer.h"

/// The writers of the report's own formats; the metrics have theirs in prometheus_writer.h.
namespace netzwach::report {

/// A row per period, written while each file is read.
std::unique_ptr<FormatWriter> csv_writer(const WriterContext& context);
/// The text, JSON and page reports: each file collected, then all written.
std::unique_ptr<FormatWriter> text_writer(const WriterContext& context);
std::unique_ptr<FormatWriter> json_writer(const WriterContext& context);
std::unique_ptr<FormatWriter> html_writer(const WriterContext& context);

}  // namespace netzwach::report
