#include "platform/posix/posix_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/retry_on_eintr.h"
#include "platform/posix/write_whole.h"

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
  return write_whole(fd_, bytes).complete();
}

}  // namespace netzwach::posix
