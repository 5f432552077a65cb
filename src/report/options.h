#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/calendar.h"

namespace netzwach::report {

enum class Format { kText, kCsv, kJson, kHtml, kPrometheus };

struct Options {
  Format format = Format::kText;
  std::string html_file;
  /// The metrics file of --prometheus; "-" for standard output.
  std::string prometheus_file;
  std::optional<DayNumber> first_day;
  std::optional<DayNumber> last_day;
  bool count_open = false;
  /// How many machines make a common switch-off; given or not, as only some outputs show them.
  int together = 2;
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
ParsedOptions parse_options(const std::vector<std::string>& arguments,
                            const std::string& default_file = "NETZWACH.DAT");

/// A date as "10.01.2005" or "2005-01-10".
std::optional<DayNumber> parse_day(const std::string& text);

/// The text of --hilfe (UTF-8).
std::string help_text();

}  // namespace netzwach::report
