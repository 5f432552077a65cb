#pragma once

#include <string>
#include <string_view>

#include "platform/posix/cp437_glyphs.h"
#include "platform/std_handles.h"

namespace netzwach::posix {

/// Writes all of `bytes` to `descriptor`, retrying interrupted and short writes; a failure
/// drops the rest, as screen output cannot fail. False when the rest was dropped.
bool write_or_drop(int descriptor, std::string_view bytes);

/// Where messages written in UTF-8 go, and in which form.
struct MessageTarget {
  int descriptor = -1;
  /// The locale's character set (UTF-8 for the C locale) on a terminal and in the journal;
  /// code page 437 in a file or pipe, as the program's own redirected output, so that a file
  /// never mixes two encodings.
  std::string charset;
  /// The journal keeps lines: they end with a line feed alone.
  bool journal = false;
};

/// The target for `descriptor`; `journal_stream` is the value of JOURNAL_STREAM (empty when
/// it is not set).
MessageTarget message_target(int descriptor, std::string_view journal_stream);

/// Writes a message written in UTF-8 as `write_or_drop` does, in the target's form; what the
/// character set lacks is transliterated. False when the rest was dropped.
bool write_message_or_drop(const MessageTarget& target, std::string_view utf8);

/// File descriptors 0, 1 and 2; a handle that is no terminal counts as redirected.
class PosixStdHandles final : public platform::StdHandles {
 public:
  /// `glyphs`: what each code page 437 byte becomes in the locale's character set, for a line
  /// to standard error and for output to the journal (the display's table, which outlives the
  /// handles); `journal_stream`: the value of JOURNAL_STREAM (empty when it is not set).
  explicit PosixStdHandles(const GlyphTable& glyphs, std::string_view journal_stream = {});

  bool output_redirected() override;
  bool input_redirected() override;
  /// As they are, but in the journal as lines of the locale's character set.
  void write_output(std::string_view bytes) override;
  /// True when standard error is no terminal and not the stream standard output goes to (where
  /// the screen's lines reach already).
  bool error_redirected() override;
  void write_error_line(std::string_view text) override;

 private:
  std::string in_glyphs(std::string_view text) const;

  const GlyphTable& glyphs_;
  bool output_to_journal_;
};

}  // namespace netzwach::posix
