#ifdef _WIN32
#include <string>
#include <vector>

#include "platform/win32/program_start.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_output_streams.h"
#include "platform/win32/win32_path_style.h"
#include "platform/win32/win32_text_encoder.h"
#include "report/run_report.h"
#else
#include <langinfo.h>

#include <clocale>
#include <csignal>
#include <string>
#include <vector>

#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_output_streams.h"
#include "platform/posix/posix_path_style.h"
#include "platform/posix/posix_text_encoder.h"
#include "report/run_report.h"
#endif

#ifdef _WIN32
// The wide arguments, so that a file name keeps every character whatever the ANSI code page.
int wmain(int argc, wchar_t** argv) {
  // A protocol on an empty drive reports an error, never asks with a dialog.
  netzwach::win32::prepare_process();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(netzwach::win32::narrow(argv[i]));
  }
  netzwach::win32::Win32FileSystem files;
  netzwach::win32::Win32PathStyle paths;
  netzwach::win32::Win32Clock clock;
  netzwach::win32::Win32OutputStreams streams;
  netzwach::win32::Win32TextEncoder encoder(netzwach::win32::Win32TextEncoder::console_code_page());
  return netzwach::report::run_report(arguments, NETZWACH_PACKAGE_VERSION,
                                      {files, paths, clock, streams, encoder});
}
#else
int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // A reader of the report that went away ends its output with a failed write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.emplace_back(argv[i]);
  }
  netzwach::posix::PosixFileSystem files;
  netzwach::posix::PosixPathStyle paths;
  netzwach::posix::PosixClock clock;
  netzwach::posix::PosixOutputStreams streams;
  netzwach::posix::PosixTextEncoder encoder(nl_langinfo(CODESET));
  return netzwach::report::run_report(arguments, NETZWACH_PACKAGE_VERSION,
                                      {files, paths, clock, streams, encoder});
}
#endif
