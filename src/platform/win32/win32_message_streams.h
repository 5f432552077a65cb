#pragma once

#include <string_view>

#include "platform/output_streams.h"

namespace netzwach::win32 {

/// Standard output and standard error for messages written in UTF-8: to the console as their
/// characters, to a file or a pipe in code page 437, as the program's own redirected output.
class Win32MessageStreams final : public platform::OutputStreams {
 public:
  bool write_output(std::string_view utf8) override;
  bool write_error(std::string_view utf8) override;
};

}  // namespace netzwach::win32
