/*
 * Builds the services on the platform, runs the start-up checks and then the main sequence, and
 * turns the exception that ends the run into an exit code. Console and channels live outside the
 * try block, so they still exist when a handler runs its stop.
 */
#include "log/program.h"

#include "files/channel_service.h"
#include "log/main_sequence.h"
#include "services/command_run.h"
#include "services/console.h"
#include "services/startup_checks.h"

namespace netzwach {

int run_program(platform::Platform& platform) {
  Console console(platform);
  ChannelService channels(platform.files, platform.paths,
                          platform::DriveMap(platform.system.environment()));
  console.hand_closing_step(channels);
  CommandRunner commands(platform, console.screen());
  LogServices log{console, channels, commands, platform.clock};
  LogState state;
  try {
    // A code from the checks ends the run before any banner or file step.
    if (const auto exit_code = run_startup_checks(platform, console.screen())) {
      return *exit_code;
    }
    run_main_sequence(log, state);
  } catch (const RunTimeError& failure) {
    return console.error_stop().run_error(failure.message);
  } catch (const BreakTaken&) {
    return console.error_stop().run_break();
  } catch (const FinishTaken&) {
    return console.error_stop().run_finish();
  }
}

}  // namespace netzwach
