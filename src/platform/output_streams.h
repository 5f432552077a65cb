#pragma once

#include <string_view>

namespace netzwach::platform {

/// Standard output and standard error as byte streams, for a program that writes its own bytes
/// there and must know when they no longer arrive (a closed pipe, a full disk).
class OutputStreams {
 public:
  virtual ~OutputStreams() = default;
  /// Writes all of `bytes` to standard output; false when not all of them could be written.
  virtual bool write_output(std::string_view bytes) = 0;
  /// Writes all of `bytes` to standard error; false when not all of them could be written.
  virtual bool write_error(std::string_view bytes) = 0;
};

}  // namespace netzwach::platform
