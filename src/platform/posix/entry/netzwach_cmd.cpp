// netzwach-cmd on POSIX: the command interpreter that Netzwach runs its copy commands with when
// no COMSPEC names another, on the POSIX file system. See src/cmd/interpreter.h.
#include <signal.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "cmd/interpreter.h"
#include "platform/environment.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_path_style.h"
#include "platform/posix/posix_std_handles.h"
#include "platform/posix/process_environment.h"

namespace {

// A message that cannot be shown is dropped; the exit code still tells. Messages are shown in
// the locale's character set on a terminal and in the journal, and redirected to a file or
// pipe in code page 437, as the program's own output.
class StandardStreams final : public netzwach::cmd::Streams {
 public:
  explicit StandardStreams(std::string_view journal_stream)
      : output_(netzwach::posix::message_target(STDOUT_FILENO, journal_stream)),
        error_(netzwach::posix::message_target(STDERR_FILENO, journal_stream)) {}

  void write_output(std::string_view bytes) override {
    netzwach::posix::write_message_or_drop(output_, bytes);
  }
  void write_error(std::string_view bytes) override {
    netzwach::posix::write_message_or_drop(error_, bytes);
  }

 private:
  netzwach::posix::MessageTarget output_;
  netzwach::posix::MessageTarget error_;
};

}  // namespace

int main(int argc, char** argv) {
  // A closed standard output must not end a copy half-way.
  signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  netzwach::posix::PosixFileSystem files;
  const netzwach::posix::PosixPathStyle paths;
  const std::vector<std::string> environment = netzwach::posix::process_environment();
  StandardStreams streams(
      netzwach::platform::environment_value(environment, "JOURNAL_STREAM").value_or(""));
  return netzwach::cmd::run_interpreter(arguments, environment, files, paths, streams);
}
