/*
 * Runs the startup checks on a fake platform set up from a table row and compares how they end: an
 * exit code, a raised message, or neither when the program may go on. A row that fails several
 * checks at once fixes their order. The row "stack" also fails floating point, yet expects the
 * stack text alone.
 */
#include "services/startup_checks.h"

#include <gtest/gtest.h>

#include "case_name.h"
#include "fake_platform.h"
#include "services/run_time_error.h"

namespace netzwach {
namespace {

using testing::FakePlatform;

struct StartupCase {
  const char* what;
  uint16_t version;
  bool stack;
  bool floating_point;
  bool memory;
  std::optional<int> exit_code;
  MessageNumber raised;
  std::string written;
};

class StartupChecks : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupChecks, EndOrGoOnInTheirOrder) {
  const StartupCase& c = GetParam();
  FakePlatform platform;
  platform.std_handles.output_is_redirected = true;  // to see the bytes written
  platform.system.version = c.version;
  platform.system.stack_ok = c.stack;
  platform.system.floating_point_ok = c.floating_point;
  platform.system.memory_ok = c.memory;
  Screen screen(platform.video, platform.std_handles, platform.printer);
  MessageNumber raised = 0;
  // -1 stands for "no exit code", both when the checks return none and when they throw, so no row
  // may expect -1 itself.
  int exit_code = -1;
  try {
    exit_code = run_startup_checks(platform.services, screen).value_or(-1);
  } catch (const RunTimeError& failure) {
    raised = failure.message;
  }
  EXPECT_EQ(exit_code, c.exit_code.value_or(-1)) << c.what;
  EXPECT_EQ(raised, c.raised) << c.what;
  EXPECT_EQ(platform.std_handles.output, c.written) << c.what;
  // The screen reports the redirection just when the checks let the program go on; after an end or
  // a raised message it must still say false.
  EXPECT_EQ(screen.output_redirected(), !c.exit_code && raised == 0) << c.what;
}

// The version carries the major number in the high byte and the minor in the low one, so 0x020A is
// 2.10 and ranks above 0x0200.
INSTANTIATE_TEST_SUITE_P(
    Table, StartupChecks,
    ::testing::Values(
        StartupCase{"all passed", 0x0700, true, true, true, std::nullopt, 0, ""},
        StartupCase{"system far too old: silent end", 0x0114, false, false, false, 0, 0, ""},
        StartupCase{"stack", 0x0700, false, false, true, 255, 0,
                    "\r\nLaufzeitfehler R6000\r\n- Stapel\201berlauf\r\n"},
        StartupCase{"floating point", 0x0700, true, false, true, 255, 0,
                    "\r\nLaufzeitfehler R6002\r\n- Gleitkomma nicht geladen\r\n"},
        StartupCase{"version 2.0", 0x0200, true, true, true, std::nullopt, 0x9800, ""},
        StartupCase{"version 2.10 is enough", 0x020A, true, true, true, std::nullopt, 0, ""},
        StartupCase{"memory", 0x0700, true, true, false, std::nullopt, 0x9802, ""}),
    netzwach::testing::NameByWhat());

}  // namespace
}  // namespace netzwach
