/*
 * Settles, ahead of the main job, whether this call should run it at all: a help or version
 * request is answered, and a folder lock held by another copy turns the start away. Both functions
 * hand back an exit code to end with, or nothing to let the run go on. They neither keep state nor
 * end the process, so the caller has to act on the result.
 */
#include "log/program_request.h"

namespace netzwach {
namespace {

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
    "COMSPEC (Befehlsinterpreter statt netzwach-cmd).\n";

// The messages are UTF-8.
constexpr std::string_view kAlreadyRunning = "Netzwach läuft in diesem Verzeichnis bereits.\n";
// Differs from the 0 of an answered request, so a calling script can tell the two apart.
constexpr int kAlreadyRunningExitCode = 99;

}  // namespace

std::optional<int> answer_request(const std::vector<std::string>& arguments,
                                  std::string_view package_version, std::string_view more_help,
                                  platform::OutputStreams& messages) {
  // The first match decides: `--version --help` prints only the version.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      messages.write_output(std::string(kUsage) + std::string(more_help));
      return 0;
    }
    if (argument == "--version" || argument == "-V") {
      messages.write_output("netzwach " + std::string(package_version) + "\n");
      return 0;
    }
  }
  return std::nullopt;
}

std::optional<int> refuse_second_copy(const platform::FolderLock& lock,
                                      platform::OutputStreams& messages) {
  if (lock.outcome() != platform::FolderLock::Outcome::HeldElsewhere) {
    return std::nullopt;
  }
  messages.write_error(kAlreadyRunning);
  return kAlreadyRunningExitCode;
}

}  // namespace netzwach
