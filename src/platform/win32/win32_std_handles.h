#pragma once

#include <string_view>

#include "platform/std_handles.h"

namespace netzwach::win32 {

/// Which standard handle.
enum class Stream { Input, Output, Error };

/// Whether the standard handle is the console (its mode can be read) rather than a file or a
/// pipe.
bool is_console(Stream stream);

/// Writes all of `bytes` to the standard handle as they are; a failure drops the rest, as
/// screen output cannot fail. False when the rest was dropped.
bool write_or_drop(Stream stream, std::string_view bytes);

/// Writes a message written in UTF-8: to the console as its characters, to a file or a pipe in
/// code page 437, as the program's own redirected output, so that a file never mixes two
/// encodings. False when the rest was dropped.
bool write_message_or_drop(Stream stream, std::string_view utf8);

/// The standard handles of the process; one that is not the console counts as redirected.
class Win32StdHandles final : public platform::StdHandles {
 public:
  bool output_redirected() override;
  bool input_redirected() override;
  void write_output(std::string_view bytes) override;
  bool error_redirected() override;
  void write_error_line(std::string_view text) override;
};

}  // namespace netzwach::win32
