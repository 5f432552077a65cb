// netzwach on Windows: the instance mutex and the Win32 platform for the program's run, in a
// console window or, with --dienst, as the service Netzwach on the headless machine.
#include <string>
#include <string_view>
#include <vector>

#include "log/program.h"
#include "log/program_request.h"
#include "platform/win32/console/service_dispatcher.h"
#include "platform/win32/console/win32_platform.h"
#include "platform/win32/event_log_messages.h"
#include "platform/win32/instance_mutex.h"
#include "platform/win32/program_start.h"
#include "platform/win32/win32_message_streams.h"
#include "platform/win32/win32_process.h"
#include "platform/win32/win32_system.h"

namespace {

bool asks_for_service(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--dienst") {
      return true;
    }
  }
  return false;
}

// The system's COMSPEC is cmd.exe, whose copy does not flush: without it the service takes
// netzwach-cmd.exe beside the program, as the window's shortcut does.
std::vector<std::string> service_environment() {
  std::vector<std::string> environment = netzwach::win32::process_environment();
  std::erase_if(environment, [](const std::string& entry) {
    return netzwach::win32::names_variable(entry, "COMSPEC");
  });
  return environment;
}

// What Windows adds to the help: the service's switch, and the guide beside the program.
std::string more_help() {
  netzwach::win32::Win32System system({});
  return "\n"
         "  --dienst       als Dienst Netzwach laufen, im Ordner der Aufzeichnungen, den das\n"
         "                 Installationsprogramm eingetragen hat (so startet Windows es beim\n"
         "                 Einschalten; sc start Netzwach)\n"
         "\n"
         "Mehr dazu: das Benutzerhandbuch im Startmenü unter Netzwach, oder\n" +
         system.own_directory() + "\\Benutzerhandbuch.txt\n";
}

// The service's run, in the records folder already: the same lock, on the headless machine.
int run_as_service(netzwach::win32::MessageLog& log) {
  netzwach::win32::EventLogMessages messages(log);
  const netzwach::win32::InstanceMutex lock;
  if (const auto refused = netzwach::refuse_second_copy(lock, messages)) {
    return *refused;
  }
  netzwach::win32::Win32Platform platform(service_environment(), log);
  return netzwach::run_program(platform.services());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::vector<std::string> arguments = netzwach::win32::program_arguments(argc, argv);
  netzwach::win32::Win32MessageStreams messages;
  if (const auto answered =
          netzwach::answer_request(arguments, NETZWACH_PACKAGE_VERSION, more_help(), messages)) {
    return *answered;
  }
  // Before any file: an empty drive must report an error, never ask with a dialog.
  netzwach::win32::prepare_process();
  if (asks_for_service(arguments)) {
    return netzwach::win32::run_service(run_as_service);
  }
  const netzwach::win32::InstanceMutex lock;
  if (const auto refused = netzwach::refuse_second_copy(lock, messages)) {
    return *refused;
  }
  netzwach::win32::Win32Platform platform(netzwach::win32::process_environment());
  return netzwach::run_program(platform.services());
}
