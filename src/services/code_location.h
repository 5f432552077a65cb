#pragma once

#include <cstdint>

namespace netzwach {

/// Where a failing step stands in the program, as an error report shows it: a fixed pair of
/// 16-bit values, the module's constant and the number of the call site. Fixed numbers keep
/// reports the same from one build to the next.
struct CodeLocation {
  uint16_t segment = 0;
  uint16_t offset = 0;
  friend bool operator==(const CodeLocation&, const CodeLocation&) = default;
};

/// The constant half of every location of the module NETZWACH.
inline constexpr uint16_t kModuleSegment = 0x1F05;

/// A call site of the main sequence; each step is numbered once, in code.
using Site = uint16_t;

}  // namespace netzwach
