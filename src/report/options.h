#pragma once

#include <optional>
#include <string>
#include <vector>

#include "format/protocol_files.h"
#include "report/calendar.h"
#include "report/report_settings.h"

namespace netzwach::report {

enum class Format { kText, kCsv, kJson, kHtml, kPrometheus };

struct Options {
  Format format = Format::kText;
  std::string html_file;
  /// The metrics file of --prometheus; "-" for standard output.
  std::string prometheus_file;
  /// The range, --offene and --gemeinsam; the program adds the time and its version.
  ReportSettings settings;
  /// Whether --gemeinsam was given, as only some outputs show common switch-offs.
  bool together_given = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> files;
};

struct ParsedOptions {
  Options options;
  /// Empty when the command line is good; else the German reason (exit code 2).
  std::string error;
};

/// `default_file`: the protocol read when the arguments name none.
ParsedOptions parse_options(
    const std::vector<std::string>& arguments,
    const std::string& default_file = std::string(protocol::kProtocolFileName));

/// A date as "10.01.2005" or "2005-01-10".
std::optional<DayNumber> parse_day(const std::string& text);

/// The text of --hilfe (UTF-8).
std::string help_text();

}  // namespace netzwach::report
