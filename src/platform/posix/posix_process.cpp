#include "platform/posix/posix_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/retry_on_eintr.h"

namespace netzwach::posix {
namespace {

// The zero-terminated pointer rows that posix_spawn takes; they point into the strings given.
std::vector<char*> pointer_row(const std::string* first, const std::vector<std::string>& rest) {
  std::vector<char*> row;
  row.reserve(rest.size() + 2);
  if (first != nullptr) {
    row.push_back(const_cast<char*>(first->c_str()));
  }
  for (const std::string& entry : rest) {
    row.push_back(const_cast<char*>(entry.c_str()));
  }
  row.push_back(nullptr);
  return row;
}

// Only an ignored signal stays ignored across exec (a caught one is reset by exec itself), so
// these are the ones the program may ignore around a run: the interpreter gets them back at
// their defaults, and Ctrl+C, a closed pipe and the rest end it as usual.
constexpr int kResetInChild[] = {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGXFSZ};

}  // namespace

platform::RunOutcome PosixProcess::run(const std::string& path,
                                       const std::vector<std::string>& arguments,
                                       const std::vector<std::string>& environment) {
  std::vector<char*> argv = pointer_row(&path, arguments);
  std::vector<char*> envp = pointer_row(nullptr, environment);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal_number : kResetInChild) {
    sigaddset(&defaults, signal_number);
  }
  sigset_t empty;
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &empty);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  // A command runs on the program's screen: where that is a terminal, the interpreter's
  // messages go there too, wherever the program's own standard error leads (a service's is
  // often the journal, where nobody looks for a copy's message).
  posix_spawn_file_actions_t streams;
  posix_spawn_file_actions_init(&streams);
  if (isatty(STDOUT_FILENO) == 1) {
    posix_spawn_file_actions_adddup2(&streams, STDOUT_FILENO, STDERR_FILENO);
  }

  pid_t child = 0;
  const int failure =
      posix_spawn(&child, path.c_str(), &streams, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&streams);
  posix_spawnattr_destroy(&attributes);
  if (failure == ENOMEM || failure == EAGAIN) {
    return platform::RunOutcome::NoMemory;
  }
  if (failure != 0) {
    return platform::RunOutcome::NotStarted;
  }
  int status = 0;
  const bool succeeded = retry_on_eintr([&] { return waitpid(child, &status, 0); }) == child &&
                         WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return succeeded ? platform::RunOutcome::Succeeded : platform::RunOutcome::Ended;
}

}  // namespace netzwach::posix
