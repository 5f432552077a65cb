#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/output_streams.h"
#include "platform/path_style.h"

namespace netzwach::cmd {

/// Runs netzwach-cmd with `arguments` (those after the program name) and the entries of
/// `environment` (NAME=value), doing all file work through `files` with paths as `paths`
/// writes them, its own output and messages to `streams` (a message that cannot be shown is
/// dropped: the exit code still tells). Returns the exit code: 0 when the command was carried out
/// or there was none, 1 otherwise.
int run_interpreter(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, platform::FileSystem& files,
                    const platform::PathStyle& paths, platform::OutputStreams& streams);

}  // namespace netzwach::cmd
