#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/path_style.h"

namespace netzwach::cmd {

/// Where the interpreter's own output goes: standard output and standard error.
class Streams {
 public:
  virtual ~Streams() = default;
  virtual void write_output(std::string_view bytes) = 0;
  virtual void write_error(std::string_view bytes) = 0;
};

/// Runs netzwach-cmd with `arguments` (those after the program name) and the entries of
/// `environment` (NAME=value), doing all file work through `files` with paths as `paths`
/// writes them. Returns the exit code: 0 when the command was carried out or there was none,
/// 1 otherwise.
int run_interpreter(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, platform::FileSystem& files,
                    const platform::PathStyle& paths, Streams& streams);

}  // namespace netzwach::cmd
