/*
 * Sets the process's error mode and converts the wide arguments to UTF-8.
 */
#include "platform/win32/program_start.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace netzwach::win32 {

void prepare_process() {
  // Read first: the call replaces the whole mode.
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  // The first call dropped the flags set before; this one puts them back beside the two added.
  SetErrorMode(mode | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

std::vector<std::string> program_arguments(int argc, const wchar_t* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(narrow(argv[i]));
  }
  return arguments;
}

}  // namespace netzwach::win32
