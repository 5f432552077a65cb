#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/console/console_keyboard.h"
#include "platform/win32/console/console_video.h"
#include "platform/win32/event_log.h"
#include "platform/win32/event_log_std_handles.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_path_style.h"
#include "platform/win32/win32_printer.h"
#include "platform/win32/win32_process.h"
#include "platform/win32/win32_std_handles.h"
#include "platform/win32/win32_system.h"

namespace netzwach::win32 {

/// The console's own handles, whatever the standard handles point to: the keyboard and the
/// display are the console, as on DOS.
class ConsoleHandles {
 public:
  /// `open`: false for a machine without a console, where both stay null.
  explicit ConsoleHandles(bool open = true);
  ~ConsoleHandles();
  ConsoleHandles(const ConsoleHandles&) = delete;
  ConsoleHandles& operator=(const ConsoleHandles&) = delete;

  void* input() const { return input_; }
  void* output() const { return output_; }

 private:
  void* input_;
  void* output_;
};

/// The whole platform on Windows, owned in one place so that the console is restored at one
/// point, and a close, log-off or shutdown handler waiting for the quiet end is let go when
/// it is destroyed.
class Win32Platform {
 public:
  /// `environment`: the NAME=value entries the process was started with.
  explicit Win32Platform(std::vector<std::string> environment);
  /// The headless machine of the service: no console, so no screen and no keyboard (and so
  /// no printer echo, which only a key turns on); the screen's lines and the interpreter's
  /// output go to `log`, and the interpreter runs without a window. Only a stop ends it.
  Win32Platform(std::vector<std::string> environment, MessageLog& log);
  ~Win32Platform();
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  platform::Platform& services() { return services_; }
  const platform::PathStyle& path_style() const { return path_style_; }

 private:
  ConsoleHandles console_;
  Win32Clock clock_;
  ConsoleVideo video_;
  ConsoleKeyboard keyboard_;
  Win32StdHandles std_handles_;
  std::optional<EventLogStdHandles> log_handles_;
  Win32Printer printer_;
  Win32System system_;
  Win32Process process_;
  Win32FileSystem files_;
  Win32PathStyle path_style_;
  platform::Platform services_;
};

}  // namespace netzwach::win32
