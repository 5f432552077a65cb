/*
 * Runs a program as a child process and collects its output, error output and exit code for the
 * tests. run_program puts the report program in front of the arguments and leaves the rest to
 * run_command, which forks, reads both pipes until they end and then reaps the child. write_in
 * puts a file into a test's temporary folder and returns its path, ready to be passed as an
 * argument.
 */
#include "report_support.h"
#include "temp_dir.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace netzwach::report::testing {

ProgramRun run_program(const std::vector<std::string>& arguments, const std::string& directory,
                       const std::vector<std::string>& environment) {
  std::vector<std::string> argv = {REPORT_PROGRAM};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run_command(argv, directory, environment);
}

ProgramRun run_command(std::vector<std::string> argv_text, const std::string& directory,
                       const std::vector<std::string>& environment, int timeout_ms) {
  std::array<int, 2> out{};
  std::array<int, 2> err{};
  // Close-on-exec keeps the pipe's own descriptors out of the program; the copies made by dup2
  // lack the flag and stay open as its stdout and stderr.
  if (pipe2(out.data(), O_CLOEXEC) != 0 || pipe2(err.data(), O_CLOEXEC) != 0) {
    return {};
  }
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    if (!directory.empty() && chdir(directory.c_str()) != 0) {
      _exit(127);
    }
    for (const std::string& entry : environment) {
      // putenv keeps the pointer, not a copy; the strings live on in the child until execv takes
      // them over.
      putenv(const_cast<char*>(entry.c_str()));
    }
    std::vector<char*> argv;
    argv.reserve(argv_text.size() + 1);
    for (std::string& argument : argv_text) {
      argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // execv searches no PATH, and a relative argv[0] counts from the directory changed to above.
    execv(argv[0], argv.data());
    _exit(127);
  }
  // With the write ends still open here, the reads below would not see the end of the output.
  close(out[1]);
  close(err[1]);
  ProgramRun run;
  std::array<pollfd, 2> fds = {pollfd{out[0], POLLIN, 0}, pollfd{err[0], POLLIN, 0}};
  std::array<std::string*, 2> sinks = {&run.out, &run.err};
  int open_pipes = 2;
  while (open_pipes > 0) {
    // Both pipes are watched at once, so a child that fills one is not stuck while the other is
    // read. The timeout holds for each wait, not for the whole run.
    if (poll(fds.data(), fds.size(), timeout_ms) <= 0) {
      kill(child, SIGKILL);
      break;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) {
        continue;
      }
      std::array<char, 65536> buffer{};
      const ssize_t got = read(fds[i].fd, buffer.data(), buffer.size());
      if (got <= 0) {
        close(fds[i].fd);
        // poll skips a negative descriptor, so the other pipe can go on alone.
        fds[i].fd = -1;
        --open_pipes;
      } else {
        sinks[i]->append(buffer.data(), static_cast<std::size_t>(got));
      }
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal, such as the SIGKILL after a timeout, gives -1.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string write_in(const netzwach::testing::TempDir& dir, const std::string& name,
                     const std::string& bytes) {
  const std::filesystem::path file = dir / name;
  netzwach::testing::write_file(file, bytes);
  return file.string();
}

}  // namespace netzwach::report::testing
