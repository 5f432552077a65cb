#pragma once

#include <cstdint>
#include <mutex>

namespace netzwach::win32 {

/// A service's states, in the numbers Windows uses (the SERVICE_* state constants).
enum class ServiceState : uint32_t { Stopped = 1, StartPending = 2, StopPending = 3, Running = 4 };

/// What the service tells the service control manager, field by field as SERVICE_STATUS has it.
struct ServiceStatus {
  ServiceState state = ServiceState::StartPending;
  uint32_t accepted = 0;  ///< the controls taken now (SERVICE_ACCEPT_* bits)
  uint32_t win32_exit_code = 0;
  uint32_t service_exit_code = 0;
  uint32_t checkpoint = 0;
  uint32_t wait_hint = 0;  ///< milliseconds until the next report at the latest
};

/// Where the reports go: SetServiceStatus, or a test's record.
class ServiceStatusSink {
 public:
  virtual void report(const ServiceStatus& status) = 0;

 protected:
  ~ServiceStatusSink() = default;
};

/// The service's side of the control manager's conversation. Windows calls `handle` on the
/// dispatcher's thread while the program runs on the service's own, so the reports are made
/// one at a time. A stop, a shutdown and a pre-shutdown all ask for the program's quiet end,
/// as SIGTERM does on Linux: the handler hands the request on and returns at once, and the
/// service stays STOP_PENDING until the program has ended.
class ServiceControl {
 public:
  /// `request_finish`: asks the program to end quietly; it must not block.
  ServiceControl(ServiceStatusSink& sink, void (*request_finish)());

  void starting();
  /// Started: stop, shutdown and pre-shutdown are taken from now on (unless a stop came first).
  void running();
  /// The control manager's request, the number Windows passes to the handler. Returns the
  /// handler's answer: NO_ERROR when taken, ERROR_CALL_NOT_IMPLEMENTED otherwise.
  uint32_t handle(uint32_t control);
  /// The program ended with `exit_code`: 0 stops cleanly, any other code is shown as the
  /// service's own exit code.
  void ended(int exit_code);
  /// The service could not start at all: Windows' error `win32_error` is its exit code.
  void failed(uint32_t win32_error);

  /// The time a quiet end may take: the step under way ends first (a copy to the floppy, at
  /// worst), and Windows waits at least this long between two reports.
  static constexpr uint32_t kStopWaitHintMilliseconds = 10'000;

 private:
  void report(ServiceState state, uint32_t win32_exit_code, uint32_t service_exit_code);

  ServiceStatusSink& sink_;
  void (*request_finish_)();
  std::mutex reporting_;
  bool stopping_ = false;
  uint32_t checkpoint_ = 0;
};

}  // namespace netzwach::win32
