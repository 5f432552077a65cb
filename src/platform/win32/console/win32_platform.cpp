/*
 * Opens the console's own handles and assembles the platform's parts around them. Both
 * constructors rely on the order in which the header declares the members: the console handles
 * come before the display and keyboard that take them, and services_ comes last, after the parts
 * it is built from. The destructor body stops the keyboard before it tells ctrl_route of the end,
 * while the members still exist.
 */
#include "platform/win32/console/win32_platform.h"

#include <windows.h>

#include "platform/environment.h"
#include "platform/win32/console/ctrl_route.h"

namespace netzwach::win32 {
namespace {

HANDLE open_console(const wchar_t* name) {
  const HANDLE handle =
      CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  // Null is the one mark for "no handle" here; the destructor tests for nothing else.
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

std::string printer_path(const std::vector<std::string>& environment) {
  return platform::environment_value(environment, "NETZWACH_LPT1").value_or("LPT1");
}

}  // namespace

ConsoleHandles::ConsoleHandles(bool open)
    : input_(open ? open_console(L"CONIN$") : nullptr),
      output_(open ? open_console(L"CONOUT$") : nullptr) {}

ConsoleHandles::~ConsoleHandles() {
  if (input_ != nullptr) {
    CloseHandle(input_);
  }
  if (output_ != nullptr) {
    CloseHandle(output_);
  }
}

// printer_ is declared before system_, so the path is read before the environment is moved away.
Win32Platform::Win32Platform(std::vector<std::string> environment)
    : video_(console_.output()),
      keyboard_(console_.input(), clock_),
      printer_(printer_path(environment)),
      system_(std::move(environment)),
      services_{clock_,  video_,   keyboard_, std_handles_, printer_,
                system_, process_, files_,    path_style_} {}

// process_ takes the address of the object inside log_handles_, which must therefore be declared,
// and so filled, earlier.
Win32Platform::Win32Platform(std::vector<std::string> environment, MessageLog& log)
    : console_(false),
      video_(console_.output()),
      keyboard_(console_.input(), clock_),
      log_handles_(std::in_place, log),
      printer_(printer_path(environment)),
      system_(std::move(environment)),
      process_(&*log_handles_),
      services_{clock_,  video_,   keyboard_, *log_handles_, printer_,
                system_, process_, files_,    path_style_} {}

Win32Platform::~Win32Platform() {
  keyboard_.stop();
  ctrl_route::ended();
}

}  // namespace netzwach::win32
