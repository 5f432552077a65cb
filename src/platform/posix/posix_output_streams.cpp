#include "platform/posix/posix_output_streams.h"

#include <unistd.h>

#include "platform/posix/retry_on_eintr.h"

namespace netzwach::posix {

namespace {

bool write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done =
        retry_on_eintr([&] { return ::write(descriptor, bytes.data(), bytes.size()); });
    if (done <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

}  // namespace

bool PosixOutputStreams::write_output(std::string_view bytes) {
  return write_all(STDOUT_FILENO, bytes);
}

bool PosixOutputStreams::write_error(std::string_view bytes) {
  return write_all(STDERR_FILENO, bytes);
}

}  // namespace netzwach::posix
