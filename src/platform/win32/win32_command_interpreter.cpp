#include "platform/win32/win32_command_interpreter.h"

#include <windows.h>

#include "cmd/interpreter.h"
#include "platform/win32/command_tail.h"
#include "platform/win32/program_start.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_path_style.h"
#include "platform/win32/win32_std_handles.h"
#include "platform/win32/win32_system.h"

namespace netzwach::win32 {
namespace {

// A message that cannot be shown is dropped; the exit code still tells.
class StandardStreams final : public cmd::Streams {
 public:
  void write_output(std::string_view bytes) override {
    write_message_or_drop(Stream::Output, bytes);
  }
  void write_error(std::string_view bytes) override { write_message_or_drop(Stream::Error, bytes); }
};

}  // namespace

int run_command_interpreter() {
  prepare_process();
  Win32FileSystem files;
  const Win32PathStyle paths;
  StandardStreams streams;
  return cmd::run_interpreter(interpreter_arguments(GetCommandLineW()), process_environment(),
                              files, paths, streams);
}

}  // namespace netzwach::win32
