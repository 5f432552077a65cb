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
    "COMSPEC (Befehlsinterpreter statt netzwach-cmd).\n"
    "\n"
    "Mehr dazu: man netzwach\n";

}  // namespace

Request request_of(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      return Request::Help;
    }
    if (argument == "--version" || argument == "-V") {
      return Request::Version;
    }
  }
  return Request::Run;
}

std::string answer_to(Request request, std::string_view package_version) {
  if (request == Request::Help) {
    return std::string(kUsage);
  }
  return "netzwach " + std::string(package_version) + "\n";
}

}  // namespace netzwach
