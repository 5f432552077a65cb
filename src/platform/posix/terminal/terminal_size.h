#pragma once

#include "platform/video.h"

namespace netzwach::posix {

/// The terminal's size in cells, from TIOCGWINSZ on `fd`; 80x25 when it cannot tell, at most
/// 255 in each direction.
platform::ScreenSize measure_terminal(int fd);

}  // namespace netzwach::posix
