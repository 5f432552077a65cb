#include "log/program.h"

#include "log/main_sequence.h"
#include "services/console.h"
#include "services/startup_checks.h"

namespace netzwach {

int run_program(platform::Platform& platform) {
  Console console(platform);
  try {
    if (const auto exit_code = run_startup_checks(platform, console.screen())) {
      return *exit_code;
    }
    run_main_sequence(platform, console);
  } catch (const RunTimeError& failure) {
    return console.error_stop().run_error(failure.message);
  } catch (const BreakTaken&) {
    return console.error_stop().run_break();
  } catch (const FinishTaken&) {
    return console.error_stop().run_finish();
  }
}

}  // namespace netzwach
