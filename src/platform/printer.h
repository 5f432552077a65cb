#pragma once

#include <string_view>

namespace netzwach::platform {

/// The printer LPT1.
class Printer {
 public:
  virtual ~Printer() = default;
  /// Opens the printer for writing; false when it cannot be had.
  virtual bool open() = 0;
  /// Writes bytes to the open printer; false when they could not be written.
  virtual bool write(std::string_view bytes) = 0;
};

}  // namespace netzwach::platform
