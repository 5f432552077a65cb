#include "platform/win32/console/console_crash_guard.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <exception>

namespace netzwach::win32::console_crash_guard {
namespace {

// The process's, as the filter and the terminate handler take no context.
std::atomic<HANDLE> guarded_input{nullptr};
std::atomic<DWORD> guarded_mode{0};

LONG WINAPI on_fault(EXCEPTION_POINTERS* /*fault*/) {
  restore_now();
  return EXCEPTION_CONTINUE_SEARCH;  // Windows ends the process as it would have
}

void on_terminate() {
  restore_now();
  std::abort();
}

}  // namespace

void arm(void* input, unsigned long saved_mode) {
  guarded_mode.store(saved_mode);
  guarded_input.store(input);
  SetUnhandledExceptionFilter(on_fault);
  std::set_terminate(on_terminate);
}

void disarm() {
  guarded_input.store(nullptr);
}

void restore_now() {
  const HANDLE input = guarded_input.exchange(nullptr);
  if (input != nullptr) {
    SetConsoleMode(input, guarded_mode.load());
  }
}

}  // namespace netzwach::win32::console_crash_guard
