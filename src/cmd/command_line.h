#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace netzwach::cmd {

/// Where a command's standard output goes.
struct Redirection {
  enum class Mode : uint8_t { None, Replace, Append };
  Mode mode = Mode::None;
  std::string target;  ///< the name as written, DOS form
  friend bool operator==(const Redirection&, const Redirection&) = default;
};

/// A command line taken apart: the command and its arguments, and the output redirection.
struct ParsedLine {
  std::vector<std::string> words;
  Redirection output;
  /// Why the line cannot be carried out (a German message), or empty.
  std::string problem;
};

/// Splits `line` at blanks and tabs; double quotes keep blanks inside a word. `>NAME` and
/// `>>NAME` (a blank may follow the `>`) redirect the output, the last one counting.
/// Input redirection and pipes are refused.
ParsedLine parse_command_line(std::string_view line);

/// The command line that the arguments after the program name carry: the rest behind "/C"
/// (either case), the words joined by blanks. Nothing when the first argument is no "/C".
bool command_line_of(const std::vector<std::string>& arguments, std::string& line);

/// Whether `a` and `b` are the same apart from the case of the letters A to Z.
bool same_ignoring_case(std::string_view a, std::string_view b);

}  // namespace netzwach::cmd
