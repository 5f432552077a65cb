#ifdef _WIN32
#include <string_view>

#include "log/program.h"
#include "platform/win32/instance_mutex.h"
#include "platform/win32/program_start.h"
#include "platform/win32/service_dispatcher.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_std_handles.h"
#else
#include <unistd.h>

#include <string_view>

#include "log/program.h"
#include "platform/posix/directory_lock.h"
#include "platform/posix/posix_platform.h"
#include "platform/posix/posix_std_handles.h"
#endif

namespace {

// The program's main job takes nothing from its command line; these two requests are answered
// before any file, terminal or clock is touched, so that asking for help records no start.
enum class Request { Run, Help, Version };

constexpr std::string_view kUsage =
    "Aufruf: netzwach [--help | --version]\n"
    "\n"
    "Netzwach hält in der Datei NETZWACH.DAT im aktuellen Verzeichnis fest, wann der\n"
    "Rechner eingeschaltet wurde und wann er zuletzt lief, bevor der Strom ausfiel.\n"
    "Es wird bei jedem Start des Rechners gestartet und läuft, bis der Strom ausfällt.\n"
    "\n"
    "  -h, --help     diese Hilfe zeigen und beenden\n"
    "  -V, --version  die Version zeigen und beenden\n"
    "\n"
    "Alle anderen Argumente bleiben unbeachtet.\n"
    "\n"
    "Tasten: Strg+C beendet das Programm (nach einer weiteren Taste), Strg+S hält es an,\n"
    "Strg+P schaltet die Druckerkopie ein und aus.\n"
    "Umgebung: NETZWACH_DRIVE_A (Verzeichnis für Laufwerk A:), NETZWACH_LPT1 (Drucker),\n"
    "COMSPEC (Befehlsinterpreter statt netzwach-cmd).\n"
    "\n"
    "Mehr dazu: man netzwach\n";

constexpr std::string_view kVersion = "netzwach " NETZWACH_PACKAGE_VERSION "\n";

// Output to the terminal is UTF-8, and so is this message.
constexpr std::string_view kAlreadyRunning = "Netzwach läuft in diesem Verzeichnis bereits.\n";
constexpr int kAlreadyRunningExitCode = 99;

Request request_of(int argc, char** argv) {
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--help" || argument == "-h") {
      return Request::Help;
    }
    if (argument == "--version" || argument == "-V") {
      return Request::Version;
    }
  }
  return Request::Run;
}

}  // namespace

#ifdef _WIN32
namespace {

bool asks_for_service(int argc, char** argv) {
  for (int index = 1; index < argc; ++index) {
    if (std::string_view(argv[index]) == "--dienst") {
      return true;
    }
  }
  return false;
}

// The service's run, in the records folder already: the same lock, on the headless machine.
int run_as_service(netzwach::win32::MessageLog& log) {
  const netzwach::win32::InstanceMutex lock;
  if (lock.outcome() == netzwach::win32::InstanceMutex::Outcome::HeldElsewhere) {
    std::string_view message = kAlreadyRunning;
    message.remove_suffix(1);
    log.report_error(netzwach::win32::widen(message));
    return kAlreadyRunningExitCode;
  }
  netzwach::win32::Win32Platform platform(netzwach::win32::process_environment(), log);
  return netzwach::run_program(platform.services());
}

}  // namespace

int main(int argc, char** argv) {
  using netzwach::win32::Stream;
  if (asks_for_service(argc, argv)) {
    netzwach::win32::prepare_process();
    return netzwach::win32::run_service(run_as_service);
  }
  switch (request_of(argc, argv)) {
    case Request::Help:
      netzwach::win32::write_message_or_drop(Stream::Output, kUsage);
      return 0;
    case Request::Version:
      netzwach::win32::write_message_or_drop(Stream::Output, kVersion);
      return 0;
    case Request::Run:
      break;
  }
  // Before any file: an empty drive must report an error, never ask with a dialog.
  netzwach::win32::prepare_process();
  const netzwach::win32::InstanceMutex lock;
  if (lock.outcome() == netzwach::win32::InstanceMutex::Outcome::HeldElsewhere) {
    netzwach::win32::write_message_or_drop(Stream::Error, kAlreadyRunning);
    return kAlreadyRunningExitCode;
  }
  netzwach::win32::Win32Platform platform(netzwach::win32::process_environment());
  return netzwach::run_program(platform.services());
}
#else
int main(int argc, char** argv) {
  switch (request_of(argc, argv)) {
    case Request::Help:
      netzwach::posix::write_or_drop(STDOUT_FILENO, kUsage);
      return 0;
    case Request::Version:
      netzwach::posix::write_or_drop(STDOUT_FILENO, kVersion);
      return 0;
    case Request::Run:
      break;
  }
  // Before the screen or any file: a second copy in the same directory must change nothing.
  // Where no lock can be had at all, the program runs as it always did.
  const netzwach::posix::DirectoryLock lock;
  if (lock.outcome() == netzwach::posix::DirectoryLock::Outcome::HeldElsewhere) {
    netzwach::posix::write_or_drop(STDERR_FILENO, kAlreadyRunning);
    return kAlreadyRunningExitCode;
  }
  netzwach::posix::PosixPlatform platform(netzwach::posix::process_environment());
  return netzwach::run_program(platform.services());
}
#endif
