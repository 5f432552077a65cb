#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/output.h"
#include "report/prometheus_values.h"

/// The metrics in Prometheus's text exposition format (version 0.0.4), as the node exporter's
/// textfile collector reads them.
namespace netzwach::report {

/// A label value as the format takes it: valid UTF-8 (each byte that is no part of a UTF-8
/// character becomes U+FFFD), with the backslash, the quote and the line feed escaped.
std::string prometheus_label_value(std::string_view bytes);

/// Every metric once, with its HELP and TYPE lines, and a series of it for each file that has
/// the value; a file that could not be read has only netzwach_protocol_readable 0 and the temp
/// file's series. A copy's series carry the label kopie="1".
void write_prometheus(const std::vector<FileMetrics>& files, std::string_view version, Output& out);

}  // namespace netzwach::report
