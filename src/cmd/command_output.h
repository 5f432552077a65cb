#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cmd/command_line.h"
#include "cmd/interpreter.h"
#include "platform/drive_map.h"
#include "platform/file_system.h"
#include "platform/output_streams.h"
#include "platform/path_style.h"

namespace netzwach::cmd {

/// A command's standard output: the interpreter's own, the null device or a file.
class CommandOutput {
 public:
  CommandOutput(platform::FileSystem& files, platform::OutputStreams& streams)
      : files_(files), streams_(streams) {}
  ~CommandOutput();
  CommandOutput(const CommandOutput&) = delete;
  CommandOutput& operator=(const CommandOutput&) = delete;

  /// Sends the output where `redirection` says; a German message when that cannot be.
  std::optional<std::string> open(const Redirection& redirection, const platform::DriveMap& drives,
                                  const platform::PathStyle& paths);
  /// Writes `bytes`; a German message when they did not all reach the file.
  std::optional<std::string> write(std::string_view bytes);
  /// Closes a redirection file; a German message when that fails.
  std::optional<std::string> close();

 private:
  enum class Kind : uint8_t { Streams, Null, File };

  platform::FileSystem& files_;
  platform::OutputStreams& streams_;
  Kind kind_ = Kind::Streams;
  platform::FileHandle file_ = -1;
  std::string name_;
};

}  // namespace netzwach::cmd
