// netzwach on POSIX: the directory lock and the POSIX platform for the program's run.
#include <string>
#include <vector>

#include "log/program.h"
#include "log/program_request.h"
#include "platform/posix/directory_lock.h"
#include "platform/posix/posix_output_streams.h"
#include "platform/posix/process_environment.h"
#include "platform/posix/terminal/posix_platform.h"

int main(int argc, char** argv) {
  // Its own texts go out as they are written, in UTF-8.
  netzwach::posix::PosixOutputStreams messages;
  if (const auto answered = netzwach::answer_request(
          std::vector<std::string>(argv + 1, argv + argc), NETZWACH_PACKAGE_VERSION,
          "\nMehr dazu: man netzwach\n", messages)) {
    return *answered;
  }
  // Before the screen or any file.
  const netzwach::posix::DirectoryLock lock;
  if (const auto refused = netzwach::refuse_second_copy(lock, messages)) {
    return *refused;
  }
  netzwach::posix::PosixPlatform platform(netzwach::posix::process_environment());
  return netzwach::run_program(platform.services());
}
