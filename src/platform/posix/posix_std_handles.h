#pragma once

#include <string_view>

#include "platform/std_handles.h"

namespace netzwach::posix {

/// Writes all of `bytes` to `descriptor`, retrying interrupted and short writes; a failure
/// drops the rest, as screen output cannot fail.
void write_or_drop(int descriptor, std::string_view bytes);

/// Writes a message written in UTF-8 to `descriptor` as `write_or_drop` does, in the
/// character set of the locale where the descriptor is a terminal (UTF-8 for the C locale),
/// else in code page 437, as the program's own redirected output, so that a file never mixes
/// two encodings. What the set lacks is transliterated.
void write_message_or_drop(int descriptor, std::string_view utf8);

/// File descriptors 0 and 1; a handle that is no terminal counts as redirected.
class PosixStdHandles final : public platform::StdHandles {
 public:
  bool output_redirected() override;
  bool input_redirected() override;
  void write_output(std::string_view bytes) override;
};

}  // namespace netzwach::posix
