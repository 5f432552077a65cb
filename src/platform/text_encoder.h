#pragma once

#include <string>
#include <string_view>

namespace netzwach::platform {

/// Turns texts written in UTF-8 into the character set of the user's locale, for a program
/// that prints German texts to a terminal or a file (the report).
class TextEncoder {
 public:
  virtual ~TextEncoder() = default;
  /// True when the locale's set is UTF-8 itself, so that encode() would only copy.
  virtual bool takes_utf8() = 0;
  /// `utf8` in the locale's set: an umlaut or ß that the set lacks spelt out (ae, oe, ue, ss),
  /// any other character it lacks transliterated, else "?".
  virtual std::string encode(std::string_view utf8) = 0;
  /// How a line of text ends for the user's tools: a line feed; on Windows CR LF.
  virtual std::string_view line_end() { return "\n"; }
};

}  // namespace netzwach::platform
