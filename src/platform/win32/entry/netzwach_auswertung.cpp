// netzwach-auswertung on Windows: the report on the Win32 files, clock and streams, its text
// in the console's code page.
#include <string>
#include <vector>

#include "platform/win32/program_start.h"
#include "platform/win32/records_folder.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_output_streams.h"
#include "platform/win32/win32_path_style.h"
#include "platform/win32/win32_text_encoder.h"
#include "report/run_report.h"

// The wide arguments, so that a file name keeps every character whatever the ANSI code page.
int wmain(int argc, wchar_t** argv) {
  // A protocol on an empty drive reports an error, never asks with a dialog.
  netzwach::win32::prepare_process();
  const std::vector<std::string> arguments = netzwach::win32::program_arguments(argc, argv);
  netzwach::win32::Win32FileSystem files;
  netzwach::win32::Win32PathStyle paths;
  netzwach::win32::Win32Clock clock;
  netzwach::win32::Win32OutputStreams streams;
  netzwach::win32::Win32TextEncoder encoder(netzwach::win32::Win32TextEncoder::console_code_page());
  return netzwach::report::run_report(
      arguments, NETZWACH_PACKAGE_VERSION,
      {files, paths, clock, streams, encoder, netzwach::win32::default_protocol()});
}
