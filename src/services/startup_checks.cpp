#include "services/startup_checks.h"

#include <string>

#include "services/message_table.h"
#include "services/run_time_error.h"

namespace netzwach {
namespace {

constexpr uint16_t kFirstVersion = 0x0200;
constexpr uint16_t kNeededVersion = 0x020A;
constexpr int kLowLevelExitCode = 255;

int low_level_failure(Screen& screen, MessageNumber number) {
  std::string text(message_text(message::kLowLevelLeadIn));
  text += message_text(number);
  screen.write_direct(text);
  return kLowLevelExitCode;
}

}  // namespace

std::optional<int> run_startup_checks(platform::Platform& platform, Screen& screen) {
  const uint16_t version = platform.system.dos_version();
  if (version < kFirstVersion) {
    return 0;
  }
  if (!platform.system.stack_fits()) {
    return low_level_failure(screen, message::kStackOverflow);
  }
  if (!platform.system.floating_point_ready()) {
    return low_level_failure(screen, message::kNoFloatingPoint);
  }
  if (version < kNeededVersion) {
    raise_error(message::kDosVersion);
  }
  screen.start_up_display();
  if (!platform.system.memory_sufficient()) {
    raise_error(message::kStartupMemory);
  }
  screen.detect_redirection();
  return std::nullopt;
}

}  // namespace netzwach
