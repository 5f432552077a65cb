#include "platform/posix/write_whole.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/retry_on_eintr.h"

namespace netzwach::posix {
namespace {

constexpr int kDrainWaitMs = 1000;

}  // namespace

WrittenBytes write_whole(int fd, std::span<const std::byte> bytes) {
  WrittenBytes written;
  while (written.count < bytes.size()) {
    const std::span<const std::byte> left = bytes.subspan(written.count);
    const ssize_t count = retry_on_eintr([&] { return write(fd, left.data(), left.size()); });
    if (count > 0) {
      written.count += static_cast<std::size_t>(count);
      continue;
    }
    if (count == 0) {
      written.error = ENOSPC;
      break;
    }
    written.error = errno;
    if (written.error == EAGAIN) {
      pollfd drained{fd, POLLOUT, 0};
      if (retry_on_eintr([&] { return poll(&drained, 1, kDrainWaitMs); }) > 0) {
        written.error = 0;
        continue;
      }
    }
    break;
  }
  return written;
}

}  // namespace netzwach::posix
