// netzwach on POSIX: the directory lock and the POSIX platform for the program's run.
#include <unistd.h>

#include <string>
#include <vector>

#include "log/program.h"
#include "log/program_request.h"
#include "platform/posix/directory_lock.h"
#include "platform/posix/posix_std_handles.h"
#include "platform/posix/terminal/posix_platform.h"

int main(int argc, char** argv) {
  const netzwach::Request request =
      netzwach::request_of(std::vector<std::string>(argv + 1, argv + argc));
  if (request != netzwach::Request::Run) {
    netzwach::posix::write_or_drop(STDOUT_FILENO,
                                   netzwach::answer_to(request, NETZWACH_PACKAGE_VERSION));
    return 0;
  }
  // Before the screen or any file: a second copy in the same directory must change nothing.
  // Where no lock can be had at all, the program runs as it always did.
  const netzwach::posix::DirectoryLock lock;
  if (lock.outcome() == netzwach::posix::DirectoryLock::Outcome::HeldElsewhere) {
    netzwach::posix::write_or_drop(STDERR_FILENO, netzwach::kAlreadyRunning);
    return netzwach::kAlreadyRunningExitCode;
  }
  netzwach::posix::PosixPlatform platform(netzwach::posix::process_environment());
  return netzwach::run_program(platform.services());
}
