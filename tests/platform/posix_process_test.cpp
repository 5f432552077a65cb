#include "platform/posix/posix_process.h"

#include <signal.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "case_name.h"
#include "temp_dir.h"

namespace netzwach::posix {
namespace {

using platform::RunOutcome;
using testing::read_file;
using testing::TempDir;

struct RunCase {
  std::string path;
  RunOutcome outcome;
};

class PosixProcessRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(PosixProcessRun, TellsWhetherTheProgramRan) {
  PosixProcess process;
  EXPECT_EQ(process.run(GetParam().path, {}), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PosixProcessRun,
    ::testing::Values(RunCase{"/bin/true", RunOutcome::Ended},
                      RunCase{"/bin/false", RunOutcome::Ended},
                      RunCase{"/nonexistent/netzwach-cmd", RunOutcome::NotStarted},
                      RunCase{"/tmp", RunOutcome::NotStarted}, RunCase{"", RunOutcome::NotStarted}),
    [](const auto& param_info) { return netzwach::testing::words_name(param_info.param.path); });

class PosixProcessTest : public ::testing::Test {
 protected:
  RunOutcome shell(const std::string& script, const std::vector<std::string>& more = {}) {
    std::vector<std::string> arguments{"-c", script, "sh"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return process_.run("/bin/sh", arguments);
  }
  std::string file(const std::string& leaf) const { return (directory_ / leaf).string(); }

  PosixProcess process_;
  TempDir directory_;
};

TEST_F(PosixProcessTest, WaitsForTheEndAndPassesArgumentsAsGiven) {
  EXPECT_EQ(shell("sleep 0.2; printf '%s|%s' \"$1\" \"$2\" > \"$3\"", {"a b", "\\c:", file("out")}),
            RunOutcome::Ended);
  EXPECT_EQ(read_file(file("out")), "a b|\\c:");
}

TEST_F(PosixProcessTest, PassesTheProgramsEnvironment) {
  ASSERT_EQ(setenv("NETZWACH_PROBE", "da", 1), 0);
  EXPECT_EQ(shell("printf '%s' \"$NETZWACH_PROBE\" > \"$1\"", {file("out")}), RunOutcome::Ended);
  unsetenv("NETZWACH_PROBE");
  EXPECT_EQ(read_file(file("out")), "da");
}

// The program ignores or blocks signals of its own; a command must be interruptible as usual.
TEST_F(PosixProcessTest, TheCommandGetsDefaultSignalActionsAndAnEmptyMask) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous_interrupt {};
  struct sigaction previous_quit {};
  sigaction(SIGINT, &ignore, &previous_interrupt);
  sigaction(SIGQUIT, &ignore, &previous_quit);
  sigset_t terminate;
  sigemptyset(&terminate);
  sigaddset(&terminate, SIGTERM);
  sigset_t previous_mask;
  sigprocmask(SIG_BLOCK, &terminate, &previous_mask);

  for (const char* signal_name : {"INT", "QUIT", "TERM"}) {
    const std::string survived = file(std::string("survived-") + signal_name);
    EXPECT_EQ(shell(std::string("kill -") + signal_name + " $$; touch \"$1\"", {survived}),
              RunOutcome::Ended);
    EXPECT_FALSE(std::filesystem::exists(survived)) << "SIG" << signal_name;
  }

  sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
  sigaction(SIGINT, &previous_interrupt, nullptr);
  sigaction(SIGQUIT, &previous_quit, nullptr);
}

}  // namespace
}  // namespace netzwach::posix
