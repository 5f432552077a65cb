// netzwach-cmd on Windows: the command interpreter on the Win32 file services. See
// src/cmd/interpreter.h.
#include <windows.h>

#include "cmd/interpreter.h"
#include "platform/win32/command_tail.h"
#include "platform/win32/program_start.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_message_streams.h"
#include "platform/win32/win32_path_style.h"
#include "platform/win32/win32_system.h"

// The arguments are not taken from argv: its splitting would change the quoting of the line
// after "/C", which is taken from the process's command line as it stands.
int wmain(int /*argc*/, wchar_t** /*argv*/) {
  netzwach::win32::prepare_process();
  netzwach::win32::Win32FileSystem files;
  const netzwach::win32::Win32PathStyle paths;
  // A message that cannot be shown is dropped; the exit code still tells.
  netzwach::win32::Win32MessageStreams streams;
  return netzwach::cmd::run_interpreter(netzwach::win32::interpreter_arguments(GetCommandLineW()),
                                        netzwach::win32::process_environment(), files, paths,
                                        streams);
}
