#include "files/open_channel.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace netzwach {

using platform::FileError;
using platform::FileResult;

namespace {

constexpr uint8_t kEndOfFileMark = 0x1A;

}  // namespace

OpenChannel::OpenChannel(platform::FileSystem& files, ChannelMode mode, std::size_t buffer_size)
    : files_(files), mode_(mode), buffer_(buffer_size) {}

OpenChannel::~OpenChannel() {
  if (handle_ >= 0) {
    files_.close(handle_);
  }
}

void OpenChannel::attach(platform::FileHandle handle, AbsoluteName name,
                         const platform::NodeInfo& node) {
  handle_ = handle;
  name_ = std::move(name);
  node_ = node;
}

bool OpenChannel::holds(const std::optional<platform::NodeInfo>& node,
                        const AbsoluteName& name) const {
  if (node) {
    return node->device == node_.device && node->inode == node_.inode;
  }
  return name.normalised == name_.normalised;
}

FileError OpenChannel::put(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t count = std::min(bytes.size(), buffer_.size() - pending_);
    std::memcpy(buffer_.data() + pending_, bytes.data(), count);
    pending_ += count;
    bytes.remove_prefix(count);
    if (pending_ == buffer_.size()) {
      if (const FileError failed = write_out(); failed != FileError::None) {
        return failed;
      }
    }
  }
  return FileError::None;
}

FileError OpenChannel::write_out() {
  // An output channel is cut even when nothing was written; an append channel keeps its end
  // mark while it writes nothing.
  const bool cut_due = cut_at_ && (mode_ == ChannelMode::Output || pending_ > 0);
  FileError failed = FileError::None;
  std::size_t done = 0;
  if (pending_ > 0) {
    const auto written = files_.write(handle_, std::span(buffer_).first(pending_));
    done = std::min(written.value, pending_);
    // What reached the file must not be written a second time by a later write-out.
    std::memmove(buffer_.data(), buffer_.data() + done, pending_ - done);
    pending_ -= done;
    failed = written.error;
  }
  if (cut_due) {
    // The new bytes go over the old ones first and the file is cut behind them, so that it
    // never stands empty in between (a power cut there would lose the old and the new), and
    // a file that is no longer than the new bytes needs no cut at all.
    const uint64_t end = *cut_at_ + done;
    const auto node = files_.info(handle_);
    FileError cut_failed = node.error;
    if (node.ok() && node.value.size > end) {
      cut_failed = files_.truncate(handle_, end);
    }
    if (cut_failed == FileError::None) {
      cut_at_.reset();
    } else {
      cut_at_ = end;  // the next write-out cuts behind what this one wrote
    }
    if (failed == FileError::None) {
      failed = cut_failed;
    }
  }
  return failed;
}

FileResult<std::optional<uint8_t>> OpenChannel::peek() {
  if (at_end_) {
    return {};
  }
  if (read_position_ == fill_) {
    const auto got = files_.read(handle_, buffer_);
    if (!got.ok()) {
      return {std::nullopt, got.error};
    }
    read_position_ = 0;
    fill_ = got.value;
    if (fill_ == 0) {
      at_end_ = true;
      return {};
    }
  }
  const auto byte = std::to_integer<uint8_t>(buffer_[read_position_]);
  if (byte == kEndOfFileMark) {
    at_end_ = true;
    return {};
  }
  return {byte, FileError::None};
}

FileResult<uint64_t> OpenChannel::length() {
  const auto position = files_.seek(handle_, 0, platform::SeekFrom::Current);
  if (!position.ok()) {
    return position;
  }
  const auto end = files_.seek(handle_, 0, platform::SeekFrom::End);
  if (!end.ok()) {
    return end;
  }
  const auto back =
      files_.seek(handle_, static_cast<int64_t>(position.value), platform::SeekFrom::Start);
  if (!back.ok()) {
    return back;
  }
  return end;
}

FileError OpenChannel::sync() {
  return files_.sync(handle_);
}

FileError OpenChannel::close() {
  const FileError result = files_.close(handle_);
  handle_ = -1;
  return result;
}

}  // namespace netzwach
