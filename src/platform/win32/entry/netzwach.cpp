// netzwach on Windows: the instance mutex and the Win32 platform for the program's run. The
// arguments come wide, as for every program of the package.
#include <string>
#include <vector>

#include "log/program.h"
#include "log/program_request.h"
#include "platform/win32/console/win32_platform.h"
#include "platform/win32/instance_mutex.h"
#include "platform/win32/program_start.h"
#include "platform/win32/win32_std_handles.h"

int wmain(int argc, wchar_t** argv) {
  using netzwach::win32::Stream;
  const std::vector<std::string> arguments = netzwach::win32::program_arguments(argc, argv);
  const netzwach::Request request = netzwach::request_of(arguments);
  if (request != netzwach::Request::Run) {
    netzwach::win32::write_message_or_drop(Stream::Output,
                                           netzwach::answer_to(request, NETZWACH_PACKAGE_VERSION));
    return 0;
  }
  // Before any file: an empty drive must report an error, never ask with a dialog.
  netzwach::win32::prepare_process();
  const netzwach::win32::InstanceMutex lock;
  if (lock.outcome() == netzwach::win32::InstanceMutex::Outcome::HeldElsewhere) {
    netzwach::win32::write_message_or_drop(Stream::Error, netzwach::kAlreadyRunning);
    return netzwach::kAlreadyRunningExitCode;
  }
  netzwach::win32::Win32Platform platform(netzwach::win32::process_environment());
  return netzwach::run_program(platform.services());
}
