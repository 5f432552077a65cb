#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_path_style.h"
#include "platform/posix/posix_printer.h"
#include "platform/posix/posix_process.h"
#include "platform/posix/posix_std_handles.h"
#include "platform/posix/posix_system.h"
#include "platform/posix/process_environment.h"
#include "platform/posix/terminal/posix_terminal.h"

namespace netzwach::posix {

/// The whole platform on Linux, owned in one place so that its state is restored at one point.
class PosixPlatform {
 public:
  /// `environment`: the NAME=value entries the process was started with.
  explicit PosixPlatform(std::vector<std::string> environment);
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  platform::Platform& services() { return services_; }

 private:
  PosixClock clock_;
  PosixTerminal terminal_;
  PosixStdHandles std_handles_;
  PosixPrinter printer_;
  PosixSystem system_;
  PosixProcess process_;
  PosixFileSystem files_;
  PosixPathStyle paths_;
  platform::Platform services_;
};

}  // namespace netzwach::posix
