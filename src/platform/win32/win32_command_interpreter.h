#pragma once

namespace netzwach::win32 {

/// netzwach-cmd on Windows: the line after "/C" from the process's command line, the files
/// through the Win32 file services, messages to the console or, redirected, in code page 437.
/// Returns the exit code.
int run_command_interpreter();

}  // namespace netzwach::win32
