#include "platform/posix/posix_std_handles.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace netzwach::posix {

bool PosixStdHandles::output_redirected() {
  return isatty(STDOUT_FILENO) != 1;
}

bool PosixStdHandles::input_redirected() {
  return isatty(STDIN_FILENO) != 1;
}

void write_or_drop(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(descriptor, bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

void PosixStdHandles::write_output(std::string_view bytes) {
  // Like the console it stands for, standard output cannot fail.
  write_or_drop(STDOUT_FILENO, bytes);
}

}  // namespace netzwach::posix

namespace netzwach::posix {

bool PosixStdHandles::error_redirected() {
  return isatty(STDERR_FILENO) != 1;
}

void PosixStdHandles::write_error_line(std::string_view text) {
  std::string line;
  for (const char byte : text) {
    const std::string& glyph = glyphs_[static_cast<uint8_t>(byte)];
    line += glyph.empty() ? std::string(1, byte) : glyph;
  }
  line += '\n';
  write_or_drop(STDERR_FILENO, line);
}

}  // namespace netzwach::posix
