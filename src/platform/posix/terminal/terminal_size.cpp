/*
 * Asks the terminal for its size, with a default when there is no usable answer.
 */
#include "platform/posix/terminal/terminal_size.h"

#include <sys/ioctl.h>

#include <algorithm>

namespace netzwach::posix {

platform::ScreenSize measure_terminal(int fd) {
  winsize window{};
  if (fd < 0 || ioctl(fd, TIOCGWINSZ, &window) != 0 || window.ws_col == 0 || window.ws_row == 0) {
    return {};
  }
  // Clamped before the cast: 300 columns give 255, not 44.
  return {static_cast<uint8_t>(std::min<unsigned>(window.ws_col, 255)),
          static_cast<uint8_t>(std::min<unsigned>(window.ws_row, 255))};
}

}  // namespace netzwach::posix
