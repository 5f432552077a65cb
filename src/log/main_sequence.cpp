/*
 * Takes one start from the cleared screen to the endless minute loop, announcing its own steps to
 * the console beforehand.
 */
#include "log/main_sequence.h"

#include "log/banner.h"
#include "log/heartbeat_loop.h"
#include "log/sites.h"
#include "log/startup_decision.h"

namespace netzwach {

void run_main_sequence(LogServices& log, LogState& state) {
  Console& console = log.console;
  console.step(site::kClearScreen);
  console.clear_screen();
  console.step(site::kSetVersion);
  state.version = Text(kVersion);
  console.step(site::kTitleLine);
  console.write_line(title_line());
  console.step(site::kNoticeLine);
  console.write_line(notice_line(state.version));
  console.step(site::kReferenceLine);
  console.write_line(reference_line());
  // Comes before the loop, so that the floppy copy already contains this start's record.
  run_startup_decision(log, state);
  run_floppy_copy_and_heartbeat(log, state);
}

}  // namespace netzwach
