#pragma once

#include <string>
#include <string_view>

#include "platform/output_streams.h"

namespace netzwach::win32 {

/// Standard output and standard error of the process. A file or a pipe gets the bytes as they
/// are; the console gets their characters, read in its output code page (the one the report's
/// encoder wrote them in), as wide characters, so that what is shown does not hang on how the
/// console turns bytes into characters.
class Win32OutputStreams final : public platform::OutputStreams {
 public:
  bool write_output(std::string_view bytes) override;
  bool write_error(std::string_view bytes) override;

 private:
  // A UTF-8 character split between two writes waits here for its rest.
  std::string output_carry_;
  std::string error_carry_;
};

/// The length of `bytes` without an unfinished UTF-8 sequence at its end.
std::size_t complete_utf8_length(std::string_view bytes);

}  // namespace netzwach::win32
