#pragma once

#include "platform/posix/cp437_glyphs.h"
#include "platform/std_handles.h"

namespace netzwach::posix {

/// Writes all of `bytes` to `descriptor`, retrying interrupted and short writes; a failure
/// drops the rest, as screen output cannot fail. False when the rest was dropped.
bool write_or_drop(int descriptor, std::string_view bytes);

/// Writes a message written in UTF-8 to `descriptor` as `write_or_drop` does, in the
/// character set of the locale where the descriptor is a terminal (UTF-8 for the C locale),
/// else in code page 437, as the program's own redirected output, so that a file never mixes
/// two encodings. What the set lacks is transliterated.
void write_message_or_drop(int descriptor, std::string_view utf8);

/// File descriptors 0, 1 and 2; a handle that is no terminal counts as redirected.
class PosixStdHandles final : public platform::StdHandles {
 public:
  /// `glyphs`: what each code page 437 byte becomes in a line for standard error.
  explicit PosixStdHandles(GlyphTable glyphs = {}) : glyphs_(std::move(glyphs)) {}

  bool output_redirected() override;
  bool input_redirected() override;
  void write_output(std::string_view bytes) override;
  bool error_redirected() override;
  void write_error_line(std::string_view text) override;

 private:
  GlyphTable glyphs_;
};

}  // namespace netzwach::posix
