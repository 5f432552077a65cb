/*
 * Runs the program as a Windows service. `run_service` gives its thread to the dispatcher, which
 * starts `service_main` on another one; that registers the handler, enters the records folder and
 * runs the program. A stop takes the path from `control_handler` through ServiceControl to
 * `ctrl_route::request_finish`, which wakes the program. The exit code comes back to `run_service`
 * through `service_exit_code`.
 */
#include "platform/win32/console/service_dispatcher.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/win32/console/ctrl_route.h"
#include "platform/win32/console/service_control.h"
#include "platform/win32/records_folder.h"
#include "platform/win32/win32_std_handles.h"

namespace netzwach::win32 {
namespace {

constexpr wchar_t kServiceName[] = L"Netzwach";

class ManagerStatusSink final : public ServiceStatusSink {
 public:
  // Must come before the first report, which needs the handle. It is atomic because reports are
  // made from the handler's thread as well as the service's.
  void attach(SERVICE_STATUS_HANDLE handle) { handle_.store(handle); }

  void report(const ServiceStatus& status) override {
    SERVICE_STATUS reported{};
    reported.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    reported.dwCurrentState = static_cast<DWORD>(status.state);
    reported.dwControlsAccepted = status.accepted;
    reported.dwWin32ExitCode = status.win32_exit_code;
    reported.dwServiceSpecificExitCode = status.service_exit_code;
    reported.dwCheckPoint = status.checkpoint;
    reported.dwWaitHint = status.wait_hint;
    SetServiceStatus(handle_.load(), &reported);
  }

 private:
  std::atomic<SERVICE_STATUS_HANDLE> handle_{nullptr};
};

// The service control manager passes ServiceMain no context: what it needs is the process's,
// as there is one service in it.
int (*service_program)(MessageLog&) = nullptr;
std::atomic<int> service_exit_code{0};

ManagerStatusSink& status_sink() {
  static ManagerStatusSink sink;
  return sink;
}

// It outlives ServiceMain, as the handler may still be called while the process ends.
ServiceControl& service_control() {
  // The sink is built while this object's arguments are evaluated, so it is destroyed later and
  // the reference to it stays valid.
  static ServiceControl control(status_sink(), ctrl_route::request_finish);
  return control;
}

DWORD WINAPI control_handler(DWORD control, DWORD /*type*/, void* /*data*/, void* /*context*/) {
  return service_control().handle(control);
}

// Enters the registered folder; the event log says why not.
DWORD enter_registered_folder(MessageLog& log) {
  const std::optional<std::wstring> folder = registered_records_folder();
  if (!folder) {
    log.report_error(
        L"Netzwach: Kein Ordner für die Aufzeichnungen eingetragen "
        L"(HKLM\\Software\\Netzwach, Wert Records). Bitte Netzwach neu installieren.");
    return ERROR_FILE_NOT_FOUND;
  }
  if (!enter_records_folder(*folder)) {
    // Read at once, before the log's own Windows calls can overwrite it.
    const DWORD error = GetLastError();
    log.report_error(L"Netzwach: Der Ordner für die Aufzeichnungen fehlt oder ist kein Ordner: " +
                     *folder);
    // A failure that left no error code still needs one, as `service_main` would take NO_ERROR for
    // success and run the program.
    return error == NO_ERROR ? ERROR_PATH_NOT_FOUND : error;
  }
  return NO_ERROR;
}

void WINAPI service_main(DWORD /*argc*/, wchar_t** /*argv*/) {
  ServiceControl& control = service_control();
  const SERVICE_STATUS_HANDLE handle =
      RegisterServiceCtrlHandlerExW(kServiceName, control_handler, nullptr);
  // Without a handle no status can be reported, so the exit code is all that tells of the failure.
  if (handle == nullptr) {
    service_exit_code.store(1);
    return;
  }
  status_sink().attach(handle);
  control.starting();
  EventLog log;
  // Done while the start is still pending, so a missing folder ends the service with its error
  // before it was ever reported as running.
  const DWORD entered = enter_registered_folder(log);
  if (entered != NO_ERROR) {
    service_exit_code.store(static_cast<int>(entered));
    control.failed(entered);
    return;
  }
  control.running();
  const int exit_code = service_program(log);
  // Stored before `ended` reports Stopped: after that report the dispatcher may return, and
  // `run_service` reads the code on its own thread.
  service_exit_code.store(exit_code);
  control.ended(exit_code);
}

}  // namespace

int run_service(int (*program)(MessageLog& log)) {
  // Set before the dispatcher starts, as `service_main` calls it without a check for null.
  service_program = program;
  wchar_t name[] = L"Netzwach";
  const SERVICE_TABLE_ENTRYW table[] = {{name, service_main}, {nullptr, nullptr}};
  // Blocks until the service has stopped. It fails when the process was not started by the service
  // control manager, for instance from a command line; the program is then not run.
  if (StartServiceCtrlDispatcherW(table) == 0) {
    write_message_or_drop(Stream::Error,
                          "netzwach --dienst läuft nur als Dienst Netzwach, den Windows beim "
                          "Einschalten startet (sc start Netzwach).\n");
    return 1;
  }
  return service_exit_code.load();
}

}  // namespace netzwach::win32
