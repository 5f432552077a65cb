// The program ignores the signals of a failed write (a closed pipe, a file grown past its
// limit), and an ignored signal stays ignored across exec unless the spawn resets it: a command
// run from the program would then go on writing into a closed pipe.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/posix/posix_process.h"
#include "temp_dir.h"

namespace netzwach::posix {
namespace {

class SpawnSignals : public ::testing::TestWithParam<int> {};

TEST_P(SpawnSignals, ASignalTheProgramIgnoresEndsTheCommandAsUsual) {
  const int signal_number = GetParam();
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  ASSERT_EQ(sigaction(signal_number, &ignore, &previous), 0);

  testing::TempDir dir;
  const std::string survived = (dir / "survived").string();
  PosixProcess process;
  const std::string script =
      std::string("kill -") + sigabbrev_np(signal_number) + " $$; touch \"$1\"";
  EXPECT_EQ(process.run("/bin/sh", {"-c", script, "sh", survived}), platform::RunOutcome::Ended);
  EXPECT_FALSE(std::filesystem::exists(survived));

  sigaction(signal_number, &previous, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, SpawnSignals, ::testing::Values(SIGPIPE, SIGXFSZ),
                         [](const auto& param_info) {
                           return std::string(sigabbrev_np(param_info.param));
                         });

}  // namespace
}  // namespace netzwach::posix
