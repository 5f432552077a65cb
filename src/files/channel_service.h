#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string_view>

#include "platform/drive_map.h"
#include "platform/file_system.h"
#include "platform/path_style.h"
#include "services/closing_step.h"
#include "services/text.h"

namespace netzwach {

class OpenChannel;
struct AbsoluteName;

/// The numbered text file channels 1 to 255. Every failing operation raises its run-time
/// error; none returns one. Bytes written collect in the channel's buffer and reach the file
/// at a full buffer, a length query or the close; closing an output or append channel also
/// makes the file durable.
class ChannelService final : public ClosingStep {
 public:
  ChannelService(platform::FileSystem& files, const platform::PathStyle& paths,
                 platform::DriveMap drives);
  ~ChannelService();
  ChannelService(const ChannelService&) = delete;
  ChannelService& operator=(const ChannelService&) = delete;

  /// Opens `name` on `channel` in the mode that the first letter of `mode` names (R, I, O, A);
  /// -1 as `record_length` selects the default.
  void open(const Text& mode, int channel, const Text& name, int record_length = -1);
  /// The length in bytes of the file open on `channel`, after writing out what is pending.
  uint32_t length(int channel);
  /// The full 64-bit length, for the decisions that compare a length with zero.
  uint64_t full_length(int channel);

  /// A write statement: select, then write_line, or write_without_line_end and
  /// end_write_statement.
  void select_output(int channel);
  void write_line(const Text& text);
  void write_without_line_end(const Text& text);
  void end_write_statement();

  /// A read statement: select, then read_line.
  void select_input(int channel);
  void read_line(Text& into);

  /// Takes back a write that failed: drops `channel`, if it is open, without writing out what
  /// is pending, then cuts the file `name` back to `length` bytes where it has grown beyond,
  /// and makes that durable. Raises nothing: the failure that called for it is the one to
  /// report.
  void take_back(int channel, const Text& name, uint64_t length);

  /// Closes each listed channel that is open.
  void close(std::initializer_list<int> channels);
  void close_all() override;
  bool any_open() const override;

 private:
  bool held_by_a_channel(const AbsoluteName& name);
  /// The open channel `channel`; raises 52 for a number out of range or a free channel.
  OpenChannel& open_channel(int channel);
  /// The channel a statement was selected for; raises 52 when none was.
  static int take_selection(int& selected);
  void put(int channel, std::string_view bytes);
  /// Raises the error of a failed write-out, after releasing the channel at a full disk.
  void write_out(int channel, platform::FileError result);
  /// Writes out, makes durable and closes; the channel is free afterwards even when this
  /// raises.
  void close_channel(int channel);
  /// Ends a channel that failed, keeping what reached its file, dropping what did not.
  void release(int channel);
  void forget(int channel);

  platform::FileSystem& files_;
  const platform::PathStyle& paths_;
  platform::DriveMap drives_;
  std::map<int, std::unique_ptr<OpenChannel>> channels_;
  int selected_output_ = 0;
  int selected_input_ = 0;
};

}  // namespace netzwach
