/*
 * Starts real programs through PosixProcess::run() and checks the outcome it tells and what the
 * program was given: arguments, environment, signal state and standard error. Most scripts run in
 * /bin/sh and leave their findings in a file of the test's directory, which is read after run()
 * returns. Some tests change the environment, signal actions or standard descriptors of the test
 * process itself and must put them back, since later tests run in the same process.
 */
#include "platform/posix/posix_process.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace netzwach::posix {
namespace {

using platform::RunOutcome;
using testing::read_file;
using testing::TempDir;

struct RunCase {
  std::string name;
  std::string path;
  RunOutcome outcome;
};

class PosixProcessRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(PosixProcessRun, TellsWhetherTheProgramRan) {
  PosixProcess process;
  EXPECT_EQ(process.run(GetParam().path, {}, {}), GetParam().outcome);
}

// Ended means that the program ran but did not succeed, as /bin/false does. NotStarted means that
// it never ran: /tmp exists, but a directory cannot be executed.
INSTANTIATE_TEST_SUITE_P(
    Table, PosixProcessRun,
    ::testing::Values(RunCase{"Succeeds", "/bin/true", RunOutcome::Succeeded},
                      RunCase{"Fails", "/bin/false", RunOutcome::Ended},
                      RunCase{"Missing", "/nonexistent/netzwach-cmd", RunOutcome::NotStarted},
                      RunCase{"Directory", "/tmp", RunOutcome::NotStarted},
                      RunCase{"EmptyPath", "", RunOutcome::NotStarted}),
    [](const ::testing::TestParamInfo<RunCase>& run_case) { return run_case.param.name; });

class PosixProcessTest : public ::testing::Test {
 protected:
  // After "-c" and the script the shell takes the next argument as $0, here "sh", so the entries
  // of more begin at $1. The default PATH lets scripts find commands such as sleep and touch.
  RunOutcome shell(const std::string& script, const std::vector<std::string>& more = {},
                   const std::vector<std::string>& environment = {"PATH=/usr/bin:/bin"}) {
    std::vector<std::string> arguments{"-c", script, "sh"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return process_.run("/bin/sh", arguments, environment);
  }
  std::string file(const std::string& leaf) const { return (directory_ / leaf).string(); }

  PosixProcess process_;
  TempDir directory_;
};

TEST_F(PosixProcessTest, WaitsForTheEndAndPassesArgumentsAsGiven) {
  // The pause makes a run() that returns too early find no output file. The blank and the
  // backslash would be changed if the arguments went through another round of shell parsing.
  EXPECT_EQ(shell("sleep 0.2; printf '%s|%s' \"$1\" \"$2\" > \"$3\"", {"a b", "\\c:", file("out")}),
            RunOutcome::Succeeded);
  EXPECT_EQ(read_file(file("out")), "a b|\\c:");
}

// The child gets the environment it is handed, not the one this process happens to have.
TEST_F(PosixProcessTest, PassesTheGivenEnvironmentOnly) {
  ASSERT_EQ(setenv("NETZWACH_OWN", "eigen", 1), 0);
  // "${NETZWACH_OWN-unset}" prints "unset" only if the variable is missing altogether. The value
  // of B has blanks and a second "=", and everything after the first "=" must arrive unchanged.
  EXPECT_EQ(shell("printf '%s|%s|%s' \"$NETZWACH_PROBE\" \"${NETZWACH_OWN-unset}\" \"$B\" > \"$1\"",
                  {file("out")}, {"NETZWACH_PROBE=da", "B= x=y "}),
            RunOutcome::Succeeded);
  unsetenv("NETZWACH_OWN");
  EXPECT_EQ(read_file(file("out")), "da|unset| x=y ");
}

// The program ignores or blocks signals of its own (an ignored one survives exec); a command
// must be interruptible as usual, and a closed pipe must end it.
TEST_F(PosixProcessTest, TheCommandGetsDefaultSignalActionsAndAnEmptyMask) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  const int ignored[] = {SIGINT, SIGQUIT, SIGPIPE, SIGHUP};
  struct sigaction previous[std::size(ignored)] = {};
  for (std::size_t i = 0; i < std::size(ignored); ++i) {
    sigaction(ignored[i], &ignore, &previous[i]);
  }
  sigset_t terminate;
  sigemptyset(&terminate);
  sigaddset(&terminate, SIGTERM);
  sigset_t previous_mask;
  // SIGTERM is blocked, not ignored, because the mask survives exec separately from the ignored
  // signals and needs its own check.
  sigprocmask(SIG_BLOCK, &terminate, &previous_mask);

  for (const char* signal_name : {"INT", "QUIT", "PIPE", "HUP", "TERM"}) {
    const std::string survived = file(std::string("survived-") + signal_name);
    // The shell sends the signal to itself. If it were still ignored or blocked, the script would
    // go on to touch the file and end successfully.
    EXPECT_EQ(shell(std::string("kill -") + signal_name + " $$; touch \"$1\"", {survived}),
              RunOutcome::Ended);
    EXPECT_FALSE(std::filesystem::exists(survived)) << "SIG" << signal_name;
  }

  sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
  for (std::size_t i = 0; i < std::size(ignored); ++i) {
    sigaction(ignored[i], &previous[i], nullptr);
  }
}

// The command runs on the program's screen: where standard output is a terminal, the command's
// standard error is that terminal too, wherever the program's own leads; otherwise both stay
// as they are.
TEST_F(PosixProcessTest, OnATerminalTheCommandsErrorsGoToTheScreen) {
  for (const bool on_terminal : {true, false}) {
    int master = -1;
    int slave = -1;
    // The terminal is opened in both rounds; in the second nothing is attached to it, so its
    // master side must stay empty.
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const int screen = on_terminal ? slave : open(file("screen").c_str(), O_WRONLY | O_CREAT, 0600);
    const int errors = open(file("errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Text still held in buffers would otherwise be written later into the redirected descriptors
    // and mix with the output under test.
    std::cout.flush();
    std::fflush(nullptr);
    const int saved_output = dup(STDOUT_FILENO);
    const int saved_error = dup(STDERR_FILENO);
    dup2(screen, STDOUT_FILENO);
    dup2(errors, STDERR_FILENO);
    const RunOutcome outcome = shell("printf Meldung >&2");
    // Put back before the first EXPECT, so that failure messages reach the real output.
    dup2(saved_output, STDOUT_FILENO);
    dup2(saved_error, STDERR_FILENO);
    for (const int fd : {saved_output, saved_error, errors, slave}) {
      close(fd);
    }
    // On a terminal, screen is the slave, which the loop above has already closed.
    if (!on_terminal) {
      close(screen);
    }
    EXPECT_EQ(outcome, RunOutcome::Succeeded);
    // Where nothing was written the read must not wait; it fails instead, and a count of -1 is
    // taken as empty text.
    fcntl(master, F_SETFL, O_NONBLOCK);
    char shown[64] = {};
    const ssize_t count = read(master, shown, sizeof shown);
    close(master);
    EXPECT_EQ(std::string(shown, count > 0 ? static_cast<std::size_t>(count) : 0),
              on_terminal ? "Meldung" : "")
        << "standard output a terminal: " << on_terminal;
    EXPECT_EQ(read_file(file("errors")), on_terminal ? "" : "Meldung");
  }
}

}  // namespace
}  // namespace netzwach::posix
