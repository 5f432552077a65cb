#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"
#include "platform/std_handles.h"

namespace netzwach::win32 {

/// Starts a program on the same console and waits for it. Windows hands a program one command
/// line, not a list: the arguments follow the quoted program path as they are, separated by
/// blanks, as a DOS command tail was, so that cmd.exe and netzwach-cmd both read the line
/// after "/C" exactly as it was given.
class Win32Process final : public platform::Process {
 public:
  Win32Process() = default;
  /// For a program without a console: the child runs without a window, and what it writes
  /// to its standard output and error is handed to `forward` once it has ended.
  explicit Win32Process(platform::StdHandles* forward) : forward_(forward) {}

  platform::RunOutcome run(const std::string& path, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) override;

 private:
  platform::StdHandles* forward_ = nullptr;
};

/// Whether the environment entry `entry` (NAME=value) sets the variable `name`, whose case
/// Windows does not tell apart.
bool names_variable(std::string_view entry, std::string_view name);

/// The command line for `path` and `arguments`.
std::wstring command_line_of(const std::string& path, const std::vector<std::string>& arguments);

/// The environment block for a child: `environment` with COPYCMD=/Y in place of any COPYCMD,
/// so that the copy of cmd.exe never asks before it overwrites.
std::wstring environment_block_of(const std::vector<std::string>& environment);

}  // namespace netzwach::win32
