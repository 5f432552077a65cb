#pragma once

#include "files/channel_service.h"
#include "platform/clock.h"
#include "services/command_run.h"
#include "services/console.h"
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
  Text switch_on_line;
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

/// One read statement.
inline void read_statement(ChannelService& channels, int channel, Text& into) {
  channels.select_input(channel);
  channels.read_line(into);
}

}  // namespace netzwach
