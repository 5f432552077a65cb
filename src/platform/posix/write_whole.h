#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace netzwach::posix {

/// How far a whole write came.
struct WrittenBytes {
  std::size_t count = 0;  ///< bytes that reached the descriptor
  int error = 0;          ///< errno of the write that failed; 0 when every byte went
  bool complete() const { return error == 0; }
};

/// Writes all of `bytes` to `fd`, retrying interrupted and short writes. A descriptor that
/// would block (a terminal not drained) is given up to a second to take more; a write that
/// takes nothing of what is left counts as a full device (ENOSPC). Stops at the first failure.
WrittenBytes write_whole(int fd, std::span<const std::byte> bytes);
inline WrittenBytes write_whole(int fd, std::string_view bytes) {
  return write_whole(fd, std::as_bytes(std::span(bytes.data(), bytes.size())));
}

}  // namespace netzwach::posix
