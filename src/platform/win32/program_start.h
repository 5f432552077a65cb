#pragma once

#include <string>
#include <vector>

namespace netzwach::win32 {

/// What every program of the package does first on Windows: a drive without a medium (an
/// empty drive A:) reports an error instead of asking the user with a dialog, for this
/// process and every program it starts.
void prepare_process();

/// The arguments after the program name, from the wide ones `wmain` is given, in UTF-8, so
/// that a file name keeps every character whatever the ANSI code page.
std::vector<std::string> program_arguments(int argc, const wchar_t* const* argv);

}  // namespace netzwach::win32
