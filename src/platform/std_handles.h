#pragma once

#include <string_view>

namespace netzwach::platform {

/// Standard input, output and error of the process.
class StdHandles {
 public:
  virtual ~StdHandles() = default;
  /// True when standard output is not the console.
  virtual bool output_redirected() = 0;
  /// True when standard input is not the console.
  virtual bool input_redirected() = 0;
  /// Writes bytes to standard output as they are. Cannot fail: errors are dropped.
  virtual void write_output(std::string_view bytes) = 0;
  /// True when standard error is not the terminal (a log or a file, say).
  virtual bool error_redirected() = 0;
  /// Writes one line of code page 437 text (no line end in it) to standard error, in the
  /// character set of the screen, ended by a line feed. Cannot fail: errors are dropped.
  virtual void write_error_line(std::string_view text) = 0;
};

}  // namespace netzwach::platform
