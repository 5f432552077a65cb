#include "platform/posix/posix_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/retry_on_eintr.h"

namespace netzwach::posix {

PosixPrinter::~PosixPrinter() {
  if (fd_ >= 0) {
    close(fd_);
  }
}

bool PosixPrinter::open() {
  if (fd_ < 0) {
    fd_ = retry_on_eintr(
        [&] { return ::open(path_.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC); });
  }
  return fd_ >= 0;
}

bool PosixPrinter::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = retry_on_eintr([&] { return ::write(fd_, bytes.data(), bytes.size()); });
    if (count <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace netzwach::posix
