#pragma once

#include "services/code_location.h"

namespace netzwach::site {

// Every step of the main sequence has a number of its own; an error report names the step
// by it. Numbers are never reused, so that a report means the same in every build.
inline constexpr Site kClearScreen = 0x0010;
inline constexpr Site kSetVersion = 0x0014;
inline constexpr Site kTitleLine = 0x0018;
inline constexpr Site kNoticeLine = 0x001C;
inline constexpr Site kReferenceLine = 0x0020;
inline constexpr Site kAwaitLaterSteps = 0x0024;

}  // namespace netzwach::site
