#include "platform/win32/console/wait_timer.h"

#include <windows.h>

#include "platform/win32/system_time.h"

namespace netzwach::win32 {

WaitTimer::WaitTimer() : handle_(CreateWaitableTimerW(nullptr, TRUE, nullptr)) {}

WaitTimer::~WaitTimer() {
  if (handle_ != nullptr) {
    CloseHandle(handle_);
  }
}

bool WaitTimer::arm(platform::Instant deadline) {
  if (handle_ == nullptr) {
    return false;
  }
  // A positive due time is absolute, in FILETIME ticks of UTC.
  LARGE_INTEGER due{};
  due.QuadPart = static_cast<LONGLONG>(file_time_from_instant(deadline));
  return SetWaitableTimer(handle_, &due, 0, nullptr, nullptr, FALSE) != 0;
}

}  // namespace netzwach::win32
