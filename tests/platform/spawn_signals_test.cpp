// An ignored or blocked signal stays so across exec unless the spawn resets it. The program
// ignores the signals of a failed write (a closed pipe, a file grown past its limit) for good,
// and Ctrl+C and Ctrl+\ while a command runs; a command started like that would write on into
// a closed pipe or could not be interrupted.
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "platform/posix/posix_process.h"
#include "temp_dir.h"

namespace netzwach::posix {
namespace {

uint64_t bit(int signal_number) {
  return uint64_t{1} << (signal_number - 1);
}

// A field of /proc/PID/status that holds a signal set, e.g. "SigIgn".
uint64_t signal_set(const std::string& status, const std::string& field) {
  std::istringstream lines(status);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(field + ":", 0) == 0) {
      return std::stoull(line.substr(field.size() + 1), nullptr, 16);
    }
  }
  ADD_FAILURE() << "no " << field << " in " << status;
  return 0;
}

TEST(SpawnSignals, TheCommandStartsWithNoSignalIgnoredOrBlockedThatTheProgramHad) {
  const int ignored[] = {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous[4] = {};
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_EQ(sigaction(ignored[i], &ignore, &previous[i]), 0);
  }
  sigset_t blocked;
  sigemptyset(&blocked);
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    sigaddset(&blocked, signal_number);
  }
  sigset_t previous_mask;
  ASSERT_EQ(sigprocmask(SIG_BLOCK, &blocked, &previous_mask), 0);

  // cp is no shell, which would reset its mask itself: what it copies of its own status is
  // what it was started with.
  testing::TempDir dir;
  const std::string status = (dir / "status").string();
  PosixProcess process;
  const auto outcome = process.run("/bin/cp", {"/proc/self/status", status}, {});

  sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
  for (std::size_t i = 0; i < 4; ++i) {
    sigaction(ignored[i], &previous[i], nullptr);
  }
  ASSERT_EQ(outcome, platform::RunOutcome::Succeeded);
  const std::string copied = testing::read_file(status);
  const uint64_t still_ignored = signal_set(copied, "SigIgn");
  for (const int signal_number : ignored) {
    EXPECT_EQ(still_ignored & bit(signal_number), 0U) << sigabbrev_np(signal_number);
  }
  EXPECT_EQ(signal_set(copied, "SigBlk"), 0U);
}

}  // namespace
}  // namespace netzwach::posix
