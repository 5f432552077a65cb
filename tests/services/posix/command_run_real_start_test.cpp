// The command runner with the real POSIX process layer: an interpreter that is missing or
// that fails.
#include <gtest/gtest.h>

#include <string>

#include "fake_platform.h"
#include "platform/posix/posix_process.h"
#include "raised_by.h"
#include "services/command_run.h"
#include "services/console.h"
#include "services/run_time_error.h"
#include "temp_dir.h"

namespace netzwach {
namespace {

using testing::FakePlatform;
using testing::raised_by;
using testing::TempDir;

const std::string kHeartbeatCopy = "copy NETZWACH.TMP NETZWACH.BCK >nul";

// Runs the command runner on fakes, except that process_ takes the place of the fake process
// layer, so interpreters are really started.
class RealStart : public ::testing::Test {
 protected:
  RealStart()
      : services_{fakes_.clock,       fakes_.video,      fakes_.keyboard,
                  fakes_.std_handles, fakes_.printer,    fakes_.system,
                  process_,           fakes_.real_files, fakes_.paths},
        console_(services_),
        runner_(services_, console_.screen()) {
    console_.screen().start_up_display();
    console_.screen().detect_redirection();
    console_.clear_screen();
  }

  // Members are initialised in this order: services_ is built from fakes_ and process_, and
  // console_ and runner_ from services_.
  FakePlatform fakes_;
  posix::PosixProcess process_;
  platform::Platform services_;
  Console console_;
  CommandRunner runner_;
};

TEST_F(RealStart, AComspecNamingAMissingFileStopsWithIllegalFunctionCall) {
  const TempDir directory;
  // Nothing puts a COMMAND.COM into the directory, so the start itself has to fail.
  fakes_.system.entries = {"COMSPEC=" + (directory / "COMMAND.COM").string()};
  const auto raised = raised_by([&] { runner_.run(Text(kHeartbeatCopy), OutputTo::NullDevice); });
  ASSERT_EQ(raised, error::kIllegalFunctionCall);

  // The key is queued before run_error, so that a wait for a key there finds one.
  fakes_.keyboard.then_keys({platform::Key::Other});
  console_.error_stop().run_error(raised);
  // \204 is the ä of code page 437, a single byte, which makes the message 28 bytes long.
  EXPECT_EQ(fakes_.video.row(2).substr(0, 28), "Unzul\204ssiger Funktionsaufruf");
}

TEST_F(RealStart, AnInterpreterThatRunsAndFailsIsNoFailureOfTheRun) {
  // /bin/false starts properly and exits with a failure status; 0 below means that no error was
  // raised.
  fakes_.system.entries = {"COMSPEC=/bin/false"};
  EXPECT_EQ(raised_by([&] { runner_.run(Text(kHeartbeatCopy), OutputTo::NullDevice); }), 0);
}

}  // namespace
}  // namespace netzwach
