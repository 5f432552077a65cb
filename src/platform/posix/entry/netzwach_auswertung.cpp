// netzwach-auswertung on POSIX: the report on the POSIX files, clock and streams, its text in
// the locale's character set.
#include <langinfo.h>

#include <clocale>
#include <csignal>
#include <string>
#include <vector>

#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_output_streams.h"
#include "platform/posix/posix_path_style.h"
#include "platform/posix/posix_text_encoder.h"
#include "report/run_report.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // A reader of the report that went away ends its output with a failed write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  netzwach::posix::PosixFileSystem files;
  netzwach::posix::PosixPathStyle paths;
  netzwach::posix::PosixClock clock;
  netzwach::posix::PosixOutputStreams streams;
  netzwach::posix::PosixTextEncoder encoder(nl_langinfo(CODESET));
  return netzwach::report::run_report(arguments, NETZWACH_PACKAGE_VERSION,
                                      {files, paths, clock, streams, encoder});
}
