#include "log/program.h"
#include "platform/posix/posix_platform.h"

// Arguments are ignored: the program takes nothing from its command line.
int main() {
  netzwach::posix::PosixPlatform platform(netzwach::posix::process_environment());
  return netzwach::run_program(platform.services());
}
