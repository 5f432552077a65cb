#include "log/main_sequence.h"

#include <optional>

#include "log/banner.h"
#include "log/sites.h"

namespace netzwach {

void run_main_sequence(platform::Platform& platform, Console& console) {
  console.step(site::kClearScreen);
  console.clear_screen();
  console.step(site::kSetVersion);
  const Text version(kVersion);
  console.step(site::kTitleLine);
  console.write_line(title_line());
  console.step(site::kNoticeLine);
  console.write_line(notice_line(version));
  console.step(site::kReferenceLine);
  console.write_line(reference_line());
  for (;;) {
    console.step(site::kAwaitLaterSteps);
    platform.keyboard.wait(std::nullopt);
  }
}

}  // namespace netzwach
