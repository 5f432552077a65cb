/*
 * Keeps the numbered channels in a map and turns failures of the platform into raised run-time
 * errors. An open resolves the name, checks for conflicts, allocates the buffer, opens the file
 * and registers the channel last. A write or read statement first selects a channel, and the next
 * transfer consumes that selection, so the select must come first. Written bytes pass through put
 * to the channel's buffer; failures come back through write_out, which drops the channel when the
 * disk is full.
 */
#include "files/channel_service.h"

#include <new>
#include <utility>

#include "files/append_position.h"
#include "files/channel_mode.h"
#include "files/file_errors.h"
#include "files/file_name.h"
#include "files/line_reader.h"
#include "files/open_channel.h"
#include "files/open_file.h"
#include "services/run_time_error.h"

namespace netzwach {
namespace {

constexpr int kFirstChannel = 1;
constexpr int kLastChannel = 255;
constexpr int kDefaultRecordLength = -1;
constexpr std::size_t kTextBufferSize = 512;
constexpr std::size_t kDefaultRecordSize = 128;
/// Record lengths are 16-bit numbers.
constexpr int kLongestRecord = 32767;

constexpr std::string_view kLineEnd = "\r\n";

bool valid_number(int channel) {
  return channel >= kFirstChannel && channel <= kLastChannel;
}

// The default of -1 gives 128 bytes for RandomAccess and 512 for the other modes; 0 and 32768
// raise. A zero size must not pass, as OpenChannel::put would loop without taking a byte.
std::size_t buffer_size(ChannelMode mode, int record_length) {
  if (record_length == kDefaultRecordLength) {
    return mode == ChannelMode::RandomAccess ? kDefaultRecordSize : kTextBufferSize;
  }
  if (record_length <= 0 || record_length > kLongestRecord) {
    raise_error(error::kIllegalFunctionCall);
  }
  return static_cast<std::size_t>(record_length);
}

}  // namespace

ChannelService::ChannelService(platform::FileSystem& files, const platform::PathStyle& paths,
                               platform::DriveMap drives)
    : files_(files), paths_(paths), drives_(std::move(drives)) {}

// Defined here because destroying the map needs the complete OpenChannel, which the header only
// declares.
ChannelService::~ChannelService() = default;

void ChannelService::open(const Text& mode, int channel, const Text& name, int record_length) {
  const auto chosen = mode_of(mode);
  if (!chosen) {
    raise_error(error::kBadFileMode);
  }
  if (name.empty()) {
    raise_error(error::kBadFileNameOrNumber);
  }
  // Resolved before the number is checked, so a bad name decides the error when both are wrong.
  AbsoluteName resolved = resolve_file_name(name.bytes(), files_, paths_, drives_);
  if (!valid_number(channel)) {
    raise_error(error::kBadFileNameOrNumber);
  }
  if (channels_.contains(channel)) {
    raise_error(error::kFileAlreadyOpen);
  }
  // The length check and the allocation come before open_file, so neither can fail with the file
  // already opened.
  const std::size_t size = buffer_size(*chosen, record_length);
  if (writes_to_file(*chosen) && held_by_a_channel(resolved)) {
    raise_error(error::kFileAlreadyOpen);
  }
  std::unique_ptr<OpenChannel> opened;
  try {
    opened = std::make_unique<OpenChannel>(files_, *chosen, size);
  } catch (const std::bad_alloc&) {
    raise_error(error::kOutOfMemory);
  }
  const OpenedFile file = open_file(files_, resolved, *chosen);
  // From here on the channel owns the handle, and its destructor closes it if a later step raises.
  opened->attach(file.handle, std::move(resolved), file.node);
  if (*chosen == ChannelMode::Output) {
    opened->cut_at_first_write_out(0);  // the old content stays until something is written
  } else if (*chosen == ChannelMode::Append) {
    // A failing scan releases the file: `opened` closes it on the way out.
    const auto start = find_append_start(files_, opened->handle());
    if (!start.ok()) {
      raise_error(transfer_error(start.error));
    }
    if (start.value.at_mark) {
      // With a mark at 882 and 10 bytes in the first write-out, the file is cut at 892.
      opened->cut_at_first_write_out(start.value.offset);  // nothing behind the mark is kept
    }
  }
  channels_[channel] = std::move(opened);
}

bool ChannelService::held_by_a_channel(const AbsoluteName& name) {
  // An existing file is compared by device and inode, which catches two names for one file; if it
  // is missing or the look-up fails, the normalised names decide.
  const auto node = files_.look_up(name.path, true);
  std::optional<platform::NodeInfo> existing;
  if (node.ok() && node.value.kind != platform::NodeKind::Missing) {
    existing = node.value;
  }
  for (const auto& [number, channel] : channels_) {
    if (channel->holds(existing, name)) {
      return true;
    }
  }
  return false;
}

OpenChannel& ChannelService::open_channel(int channel) {
  const auto found = valid_number(channel) ? channels_.find(channel) : channels_.end();
  if (found == channels_.end()) {
    raise_error(error::kBadFileNameOrNumber);
  }
  return *found->second;
}

uint32_t ChannelService::length(int channel) {
  // Only the low 32 bits fit the program's length; full_length has all of them.
  return static_cast<uint32_t>(full_length(channel));
}

uint64_t ChannelService::full_length(int channel) {
  OpenChannel& open = open_channel(channel);
  if (writes_to_file(open.mode())) {
    // Pending bytes go out first, or the length would miss them. A full disk destroys `open`
    // inside write_out, but that path raises before it is used again.
    write_out(channel, open.write_out());
  }
  const auto length = open.length();
  if (!length.ok()) {
    raise_error(length_error(length.error));
  }
  return length.value;
}

void ChannelService::select_output(int channel) {
  // Cleared before the checks, so a failed select leaves no earlier selection behind for the next
  // write.
  selected_output_ = 0;
  const ChannelMode mode = open_channel(channel).mode();
  if (!writes_to_file(mode)) {
    raise_error(error::kBadFileMode);
  }
  selected_output_ = channel;
}

void ChannelService::write_line(const Text& text) {
  const int channel = take_selection(selected_output_);
  put(channel, text.bytes());
  put(channel, kLineEnd);
}

void ChannelService::write_without_line_end(const Text& text) {
  const int channel = take_selection(selected_output_);
  put(channel, text.bytes());
  selected_output_ = channel;  // the statement goes on
}

void ChannelService::end_write_statement() {
  selected_output_ = 0;
}

void ChannelService::select_input(int channel) {
  selected_input_ = 0;
  const ChannelMode mode = open_channel(channel).mode();
  // Reading from an Output or Append channel raises the error for input past the end; RandomAccess
  // gets the bad mode error below.
  if (writes_to_file(mode)) {
    raise_error(error::kInputPastEnd);
  }
  if (mode != ChannelMode::Input) {
    raise_error(error::kBadFileMode);
  }
  selected_input_ = channel;
}

void ChannelService::read_line(Text& into) {
  const int channel = take_selection(selected_input_);
  into = netzwach::read_line(open_channel(channel));
}

int ChannelService::take_selection(int& selected) {
  // A statement that fails is abandoned: the selection ends before anything can fail.
  const int channel = std::exchange(selected, 0);
  if (channel == 0) {
    raise_error(error::kBadFileNameOrNumber);
  }
  return channel;
}

void ChannelService::put(int channel, std::string_view bytes) {
  OpenChannel& open = open_channel(channel);
  write_out(channel, open.put(bytes));
}

void ChannelService::write_out(int channel, platform::FileError result) {
  if (result == platform::FileError::None) {
    return;
  }
  const MessageNumber failure = transfer_error(result);
  // Other failures leave the channel open, with the bytes that did not reach the file still
  // pending.
  if (failure == error::kDiskFull) {
    release(channel);  // a full disk ends the channel; its unwritten bytes are dropped
  }
  raise_error(failure);
}

void ChannelService::close(std::initializer_list<int> channels) {
  for (const int channel : channels) {
    if (valid_number(channel) && channels_.contains(channel)) {
      close_channel(channel);
    }
  }
}

void ChannelService::take_back(int channel, const Text& name, uint64_t length) {
  if (valid_number(channel) && channels_.contains(channel)) {
    forget(channel);  // the channel releases its handle without a write-out
  }
  std::string path;
  try {
    path = resolve_file_name(name.bytes(), files_, paths_, drives_).path;
  } catch (const RunTimeError&) {
    return;  // a name that cannot be resolved now was never written to
  }
  const auto opened =
      files_.open_regular(path, platform::Access::Write, platform::Disposition::OpenExisting);
  if (!opened.ok()) {
    return;
  }
  const auto node = files_.info(opened.value);
  // The file is only ever shortened: for a length of 300, one of 420 bytes is cut to 300, while
  // one of 200 stays as it is.
  if (node.ok() && node.value.size > length &&
      files_.truncate(opened.value, length) == platform::FileError::None) {
    files_.sync(opened.value);
  }
  files_.close(opened.value);
}

void ChannelService::close_all() {
  // A failing close releases its channel, so the error stop's next close-all goes on with
  // the rest.
  while (!channels_.empty()) {
    // close_channel erases the entry even when it raises, so each pass shortens the map.
    close_channel(channels_.begin()->first);
  }
}

bool ChannelService::any_open() const {
  return !channels_.empty();
}

void ChannelService::close_channel(int channel) {
  OpenChannel& open = *channels_.at(channel);
  platform::FileError failed = platform::FileError::None;
  if (writes_to_file(open.mode())) {
    failed = open.write_out();
    if (failed == platform::FileError::None) {
      failed = open.sync();  // the program's records must survive a power cut
    }
  }
  const platform::FileError closed = open.close();
  // The first failure is the one reported; a failed close counts only if writing and syncing went
  // well.
  if (failed == platform::FileError::None) {
    failed = closed;
  }
  // This destroys `open` and must come before the raise, so that the number is free either way.
  forget(channel);
  if (failed != platform::FileError::None) {
    raise_error(transfer_error(failed));
  }
}

void ChannelService::release(int channel) {
  OpenChannel& open = *channels_.at(channel);
  if (writes_to_file(open.mode())) {
    open.sync();  // keep what did reach the file; the error comes from the failure itself
  }
  open.close();
  forget(channel);
}

void ChannelService::forget(int channel) {
  channels_.erase(channel);
  // A later open of the same number must not inherit a half-finished statement.
  if (selected_output_ == channel) {
    selected_output_ = 0;
  }
  if (selected_input_ == channel) {
    selected_input_ = 0;
  }
}

}  // namespace netzwach
