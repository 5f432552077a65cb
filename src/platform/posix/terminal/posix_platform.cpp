#include "platform/posix/terminal/posix_platform.h"

#include <signal.h>

#include "platform/environment.h"

namespace netzwach::posix {
namespace {

std::string printer_path(const std::vector<std::string>& environment) {
  return platform::environment_value(environment, "NETZWACH_LPT1").value_or("/dev/lp0");
}

// Set before any member is made: a closed pipe or a file grown past its limit must come back
// as an error of the call, not end the program.
int ignore_fatal_write_signals() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  return 0;
}

}  // namespace

PosixPlatform::PosixPlatform(std::vector<std::string> environment)
    : terminal_(make_cp437_glyphs(terminal_charset())),
      std_handles_(terminal_.glyphs(),
                   platform::environment_value(environment, "JOURNAL_STREAM").value_or("")),
      printer_((ignore_fatal_write_signals(), printer_path(environment))),
      system_(std::move(environment)),
      services_{clock_,
                terminal_.video(),
                terminal_.keyboard(),
                std_handles_,
                printer_,
                system_,
                process_,
                files_,
                paths_} {}

}  // namespace netzwach::posix
