#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "files/channel_mode.h"
#include "files/file_name.h"
#include "platform/file_system.h"

namespace netzwach {

/// One open file with its buffer: the bytes written collect here until a write-out, and
/// the bytes read are taken from here, one platform read per buffer full. Its operations
/// report platform failures; the channel service turns them into run-time errors.
class OpenChannel {
 public:
  /// Allocates the buffer (std::bad_alloc when there is no memory for it).
  OpenChannel(platform::FileSystem& files, ChannelMode mode, std::size_t buffer_size);
  /// Releases a handle that was not closed, without writing out.
  ~OpenChannel();
  OpenChannel(const OpenChannel&) = delete;
  OpenChannel& operator=(const OpenChannel&) = delete;

  /// Takes over the open `handle` of the file `name`, which `node` describes.
  void attach(platform::FileHandle handle, AbsoluteName name, const platform::NodeInfo& node);
  /// At the first write-out the file is cut behind the bytes written from `length` on.
  void cut_at_first_write_out(uint64_t length) { cut_at_ = length; }

  ChannelMode mode() const { return mode_; }
  platform::FileHandle handle() const { return handle_; }
  /// Whether this channel's file is the one `node` describes or, where the file does not
  /// exist, the one `name` names.
  bool holds(const std::optional<platform::NodeInfo>& node, const AbsoluteName& name) const;

  /// Adds `bytes` to the buffer, writing it out each time it is full.
  platform::FileError put(std::string_view bytes);
  /// Writes the pending bytes to the file, and cuts it behind them if a cut is due. On a
  /// failure the bytes that did reach the file are no longer pending.
  platform::FileError write_out();

  /// The next byte of the file, without taking it; nothing at the end of the file, which a
  /// byte 0x1A marks as well. Once the end is met, it is met at once from then on.
  platform::FileResult<std::optional<uint8_t>> peek();
  /// Takes the byte that `peek` showed.
  void take() { ++read_position_; }

  /// The length of the file on disk; the file position stays where it was.
  platform::FileResult<uint64_t> length();
  platform::FileError sync();
  /// Closes the file; the handle is released whatever the platform reports.
  platform::FileError close();

 private:
  platform::FileSystem& files_;
  ChannelMode mode_;
  std::vector<std::byte> buffer_;
  platform::FileHandle handle_ = -1;
  AbsoluteName name_;
  platform::NodeInfo node_;
  std::size_t pending_ = 0;  ///< bytes written to the buffer and not yet to the file
  std::size_t read_position_ = 0;
  std::size_t fill_ = 0;  ///< bytes of the buffer that the last read filled
  bool at_end_ = false;
  std::optional<uint64_t> cut_at_;
};

}  // namespace netzwach
