// netzwach-cmd: the command interpreter that Netzwach runs its copy commands with when no
// COMSPEC names another. It knows `copy` and output redirection; see src/cmd/interpreter.h.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "cmd/interpreter.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_platform.h"

namespace {

class StandardStreams final : public netzwach::cmd::Streams {
 public:
  void write_output(std::string_view bytes) override { write_all(STDOUT_FILENO, bytes); }
  void write_error(std::string_view bytes) override { write_all(STDERR_FILENO, bytes); }

 private:
  // A message that cannot be shown is dropped; the exit code still tells.
  static void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t count = write(fd, bytes.data(), bytes.size());
      if (count > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(count));
      } else if (count < 0 && errno == EINTR) {
        continue;
      } else {
        return;
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // A closed standard output must not end a copy half-way.
  signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  netzwach::posix::PosixFileSystem files;
  StandardStreams streams;
  return netzwach::cmd::run_interpreter(arguments, netzwach::posix::process_environment(), files,
                                        streams);
}
