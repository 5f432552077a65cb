// netzwach-cmd on Windows: the command interpreter on the Win32 file services. See
// src/cmd/interpreter.h.
#include <windows.h>

#include <string_view>

#include "cmd/interpreter.h"
#include "platform/win32/command_tail.h"
#include "platform/win32/program_start.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_path_style.h"
#include "platform/win32/win32_std_handles.h"
#include "platform/win32/win32_system.h"

namespace {

// A message that cannot be shown is dropped; the exit code still tells.
class StandardStreams final : public netzwach::cmd::Streams {
 public:
  void write_output(std::string_view bytes) override {
    netzwach::win32::write_message_or_drop(netzwach::win32::Stream::Output, bytes);
  }
  void write_error(std::string_view bytes) override {
    netzwach::win32::write_message_or_drop(netzwach::win32::Stream::Error, bytes);
  }
};

}  // namespace

// The arguments are not taken from argv: its splitting would change the quoting of the line
// after "/C", which is taken from the process's command line as it stands.
int wmain(int /*argc*/, wchar_t** /*argv*/) {
  netzwach::win32::prepare_process();
  netzwach::win32::Win32FileSystem files;
  const netzwach::win32::Win32PathStyle paths;
  StandardStreams streams;
  return netzwach::cmd::run_interpreter(netzwach::win32::interpreter_arguments(GetCommandLineW()),
                                        netzwach::win32::process_environment(), files, paths,
                                        streams);
}
