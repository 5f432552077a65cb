#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace netzwach::win32 {

/// The arguments of an interpreter started as "PROGRAM /C LINE": Windows hands over one
/// command line, and the line after "/C" is taken as it stands, blanks, quotes and
/// backslashes untouched, as cmd.exe takes it. A line without "/C" is split at blanks.
std::vector<std::string> interpreter_arguments(std::wstring_view command_line);

}  // namespace netzwach::win32
