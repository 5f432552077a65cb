#pragma once

#include <string_view>

namespace netzwach::platform {

/// Standard input and output of the process.
class StdHandles {
 public:
  virtual ~StdHandles() = default;
  /// True when standard output is not the console.
  virtual bool output_redirected() = 0;
  /// True when standard input is not the console.
  virtual bool input_redirected() = 0;
  /// Writes bytes to standard output as they are. Cannot fail: errors are dropped.
  virtual void write_output(std::string_view bytes) = 0;
};

}  // namespace netzwach::platform
