// netzwach-cmd on POSIX: the command interpreter that Netzwach runs its copy commands with when
// no COMSPEC names another, on the POSIX file system. See src/cmd/interpreter.h.
#include <signal.h>

#include <string>
#include <vector>

#include "cmd/interpreter.h"
#include "platform/environment.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_message_streams.h"
#include "platform/posix/posix_path_style.h"
#include "platform/posix/process_environment.h"

int main(int argc, char** argv) {
  // A closed standard output must not end a copy half-way.
  signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  netzwach::posix::PosixFileSystem files;
  const netzwach::posix::PosixPathStyle paths;
  const std::vector<std::string> environment = netzwach::posix::process_environment();
  // A message that cannot be shown is dropped; the exit code still tells.
  netzwach::posix::PosixMessageStreams streams(
      netzwach::platform::environment_value(environment, "JOURNAL_STREAM").value_or(""));
  return netzwach::cmd::run_interpreter(arguments, environment, files, paths, streams);
}
