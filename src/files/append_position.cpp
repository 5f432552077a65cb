/*
 * Finds where an append begins: a seek to the end gives the size, the last 128 bytes are read into
 * one buffer, and the first 0x1A among them wins over the end. The closing seek leaves the file
 * position at the result, so the caller can write without seeking.
 */
#include "files/append_position.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace netzwach {
namespace {

/// Only the tail of the file is searched, as far back as an old end mark can stand.
constexpr uint64_t kScanLength = 128;
constexpr std::byte kEndOfFileMark{0x1A};

}  // namespace

platform::FileResult<AppendStart> find_append_start(platform::FileSystem& files,
                                                    platform::FileHandle file) {
  const auto end = files.seek(file, 0, platform::SeekFrom::End);
  if (!end.ok()) {
    return {{}, end.error};
  }
  AppendStart start{end.value, false};
  if (end.value > 0) {
    // A file of 1000 bytes is scanned from 872, one of 100 bytes from 0; the test keeps the
    // unsigned difference from wrapping.
    const uint64_t from = end.value > kScanLength ? end.value - kScanLength : 0;
    const auto moved = files.seek(file, static_cast<int64_t>(from), platform::SeekFrom::Start);
    if (!moved.ok()) {
      return {{}, moved.error};
    }
    std::array<std::byte, kScanLength> tail{};
    std::size_t filled = 0;
    const auto wanted = static_cast<std::size_t>(end.value - from);
    while (filled < wanted) {
      const auto got = files.read(file, std::span(tail).subspan(filled, wanted - filled));
      if (!got.ok()) {
        return {{}, got.error};
      }
      if (got.value == 0) {
        break;  // shorter than it was a moment ago
      }
      filled += got.value;
    }
    // Only the filled part counts; the zeros behind it never came from the file.
    const auto* mark =
        std::find(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(filled), kEndOfFileMark);
    if (mark != tail.begin() + static_cast<std::ptrdiff_t>(filled)) {
      start = {from + static_cast<uint64_t>(mark - tail.begin()), true};
    }
  }
  const auto placed =
      files.seek(file, static_cast<int64_t>(start.offset), platform::SeekFrom::Start);
  if (!placed.ok()) {
    return {{}, placed.error};
  }
  return {start, platform::FileError::None};
}

}  // namespace netzwach
