#pragma once

#include "files/channel_service.h"
#include "platform/clock.h"
#include "services/command_run.h"
#include "services/console.h"
#include "services/run_time_error.h"
#include "services/text.h"

namespace netzwach {

/// The services the power-event log calls, handed down from the program's start.
struct LogServices {
  Console& console;
  ChannelService& channels;
  CommandRunner& commands;
  platform::Clock& clock;
};

/// The texts the main sequence keeps for the whole run.
struct LogState {
  Text version;
  /// The minute stamp taken at this start, and the line made of it.
  Text switch_on_stamp;
  Text switch_on_line;
  /// The protocol file's length before this start's record, to cut a failed record back to.
  uint64_t protocol_length = 0;
  Text read_back_line;
  Text previous_stamp;
  Text current_stamp;
};

/// The two channels and their roles.
inline constexpr int kProtocolChannel = 1;
inline constexpr int kStampChannel = 2;

/// One write statement that ends its line.
inline void write_statement(ChannelService& channels, int channel, const Text& text) {
  channels.select_output(channel);
  channels.write_line(text);
}

/// Runs `write` (the write statements and the close of one record on `channel`). When it
/// fails, the file `name` is cut back to `length` before the failure goes on to its report,
/// so that a record is in the file whole or not at all.
template <typename Write>
void write_record(LogServices& log, int channel, std::string_view name, uint64_t length,
                  Write&& write) {
  try {
    write();
  } catch (const RunTimeError&) {
    log.channels.take_back(channel, Text(name), length);
    throw;
  }
}

/// One read statement.
inline void read_statement(ChannelService& channels, int channel, Text& into) {
  channels.select_input(channel);
  channels.read_line(into);
}

}  // namespace netzwach
