/*
 * Keeps the terminal's descriptor, saved mode and reset bytes in globals, so that a signal handler
 * can put the terminal back with plain system calls.
 */
#include "platform/posix/terminal/terminal_restore.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>

namespace netzwach::posix::terminal_restore {
namespace {

int g_fd = -1;
termios g_saved{};
// Written only with the signals that read it blocked, or before they are caught.
std::array<char, 64> g_reset{};
std::atomic<std::size_t> g_reset_length{0};

}  // namespace

void arm(int fd, const termios& saved) {
  g_saved = saved;
  g_fd = fd;
}

void set_reset_bytes(std::string_view bytes) {
  const std::size_t length = std::min(bytes.size(), g_reset.size() - 1);
  // Zero while the copy runs, so a restore that interrupts it writes no half-copied sequence.
  g_reset_length.store(0);
  std::copy_n(bytes.begin(), length, g_reset.begin());
  g_reset_length.store(length);
}

void restore() {
  if (g_fd < 0) {
    return;
  }
  const int saved_errno = errno;
  if (const std::size_t length = g_reset_length.load(); length > 0) {
    [[maybe_unused]] const ssize_t written = write(g_fd, g_reset.data(), length);
  }
  // TCSANOW takes effect without waiting for pending output to drain.
  tcsetattr(g_fd, TCSANOW, &g_saved);
  errno = saved_errno;
}

}  // namespace netzwach::posix::terminal_restore
