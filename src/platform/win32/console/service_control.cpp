/*
 * Turns the program's progress and Windows' control requests into status reports, one at a time
 * under `reporting_`. The expected order is `starting`, `running`, then `ended`, with `failed` in
 * place of a run; a stop may arrive between them. `stopping_` is never cleared once set, so the
 * program is asked to finish at most once and Running is not reported after a stop.
 */
#include "platform/win32/console/service_control.h"

#include <windows.h>

namespace netzwach::win32 {
namespace {

constexpr uint32_t kAcceptedWhileRunning =
    SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN | SERVICE_ACCEPT_PRESHUTDOWN;

}  // namespace

ServiceControl::ServiceControl(ServiceStatusSink& sink, void (*request_finish)())
    : sink_(sink), request_finish_(request_finish) {}

void ServiceControl::starting() {
  const std::scoped_lock lock(reporting_);
  report(ServiceState::StartPending, NO_ERROR, 0);
}

void ServiceControl::running() {
  const std::scoped_lock lock(reporting_);
  if (!stopping_) {
    report(ServiceState::Running, NO_ERROR, 0);
  }
}

uint32_t ServiceControl::handle(uint32_t control) {
  switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
    case SERVICE_CONTROL_PRESHUTDOWN: {
      const std::scoped_lock lock(reporting_);
      if (!stopping_) {
        // `request_finish_` runs with `reporting_` held, and the mutex is not recursive, so it
        // must not call back into this object.
        stopping_ = true;
        request_finish_();
      }
      // A repeated request is answered with the next checkpoint: the end is under way.
      report(ServiceState::StopPending, NO_ERROR, 0);
      return NO_ERROR;
    }
    case SERVICE_CONTROL_INTERROGATE:
      return NO_ERROR;
    default:
      return ERROR_CALL_NOT_IMPLEMENTED;
  }
}

void ServiceControl::ended(int exit_code) {
  const std::scoped_lock lock(reporting_);
  if (exit_code == 0) {
    report(ServiceState::Stopped, NO_ERROR, 0);
  } else {
    // This error tells Windows to look at the second code: an exit code of 3 is reported as
    // ERROR_SERVICE_SPECIFIC_ERROR with 3 beside it.
    report(ServiceState::Stopped, ERROR_SERVICE_SPECIFIC_ERROR, static_cast<uint32_t>(exit_code));
  }
}

void ServiceControl::failed(uint32_t win32_error) {
  const std::scoped_lock lock(reporting_);
  report(ServiceState::Stopped, win32_error, 0);
}

// The caller holds `reporting_`, which also guards `checkpoint_` and `stopping_`.
void ServiceControl::report(ServiceState state, uint32_t win32_exit_code,
                            uint32_t service_exit_code) {
  ServiceStatus status;
  status.state = state;
  status.win32_exit_code = win32_exit_code;
  status.service_exit_code = service_exit_code;
  switch (state) {
    case ServiceState::Running:
      status.accepted = kAcceptedWhileRunning;
      break;
    // The count runs on from start to stop: the start reports 1, a first stop 2, a repeated one 3.
    // `accepted` stays 0 in these states.
    case ServiceState::StartPending:
    case ServiceState::StopPending:
      // Pending states count their reports, so that Windows sees the work go on.
      status.checkpoint = ++checkpoint_;
      status.wait_hint = kStopWaitHintMilliseconds;
      break;
    case ServiceState::Stopped:
      break;
  }
  if (state == ServiceState::Stopped) {
    stopping_ = true;
  }
  sink_.report(status);
}

}  // namespace netzwach::win32
