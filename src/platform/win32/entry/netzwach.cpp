// netzwach on Windows: the instance mutex and the Win32 platform for the program's run.
#include <string>
#include <vector>

#include "log/program.h"
#include "log/program_request.h"
#include "platform/win32/console/win32_platform.h"
#include "platform/win32/instance_mutex.h"
#include "platform/win32/program_start.h"
#include "platform/win32/win32_message_streams.h"
#include "platform/win32/win32_system.h"

int wmain(int argc, wchar_t** argv) {
  const std::vector<std::string> arguments = netzwach::win32::program_arguments(argc, argv);
  netzwach::win32::Win32MessageStreams messages;
  if (const auto answered =
          netzwach::answer_request(arguments, NETZWACH_PACKAGE_VERSION, messages)) {
    return *answered;
  }
  // Before any file: an empty drive must report an error, never ask with a dialog.
  netzwach::win32::prepare_process();
  const netzwach::win32::InstanceMutex lock;
  if (const auto refused = netzwach::refuse_second_copy(lock, messages)) {
    return *refused;
  }
  netzwach::win32::Win32Platform platform(netzwach::win32::process_environment());
  return netzwach::run_program(platform.services());
}
