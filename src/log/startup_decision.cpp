/*
 * Takes this start's minute, measures the protocol file and branches on its length. The stamp, the
 * line made of it and the length go into the shared state before the branch, since the records are
 * built from them and cut back by them. The protocol channel is still open at the branch, and each
 * side closes it before opening the file in another mode.
 */
#include "log/startup_decision.h"

#include "format/protocol_files.h"
#include "log/introduction.h"
#include "log/sites.h"
#include "log/switch_off_recovery.h"
#include "services/clock_text.h"

namespace netzwach {
namespace {

void show_introduction(Console& console) {
  console.step(site::kIntroductionEmptyLineBefore);
  console.write_line(Text());
  Site line_site = site::kIntroductionFirstLine;
  for (const std::string_view line : kIntroduction) {
    console.step(line_site);
    console.write_line(Text(line));
    // Thirteen lines use 0x0114 to 0x0144; one more would collide with the site of the empty line
    // after them, 0x0148.
    line_site += 4;
  }
  console.step(site::kIntroductionEmptyLineAfter);
  console.write_line(Text());
}

void run_first_start(LogServices& log, const LogState& state) {
  Console& console = log.console;
  ChannelService& channels = log.channels;
  show_introduction(console);
  console.step(site::kCloseProtocolAfterDecision);
  channels.close({kProtocolChannel});
  console.step(site::kOpenProtocolForOutput);
  channels.open(Text("O"), kProtocolChannel, Text(protocol::kProtocolFileName));
  // The length is 0 on this path, so a failed record leaves the file empty and the next start is a
  // first start again.
  write_record(log, kProtocolChannel, protocol::kProtocolFileName, state.protocol_length, [&] {
    console.step(site::kWriteHeaderLine);
    write_statement(channels, kProtocolChannel, Text(protocol::kHeaderLine));
    console.step(site::kWriteEmptyLineAfterHeader);
    write_statement(channels, kProtocolChannel, Text());
    console.step(site::kWriteFirstSwitchOnLine);
    write_statement(channels, kProtocolChannel, state.switch_on_line);
    console.step(site::kCloseProtocolAfterFirstStart);
    channels.close({kProtocolChannel});
  });
  // The protocol record is complete by now: a failure from here on leaves it in place, and the
  // next start goes to the recovery.
  console.step(site::kOpenTempForFirstStamp);
  channels.open(Text("O"), kStampChannel, Text(protocol::kTempFileName));
  // A temp file that a failed write left empty is safe; a part of a stamp is not.
  write_record(log, kStampChannel, protocol::kTempFileName, 0, [&] {
    // A reading of its own, later than the one in the switch-on line.
    console.step(site::kWriteFirstStamp);
    write_statement(channels, kStampChannel, minute_stamp(log.clock));
    console.step(site::kCloseTempAfterFirstStamp);
    channels.close({kStampChannel});
  });
}

}  // namespace

void run_startup_decision(LogServices& log, LogState& state) {
  Console& console = log.console;
  console.step(site::kOpenProtocolForDecision);
  // This mode creates a missing file empty, so a missing protocol and an empty one both count as a
  // first start.
  log.channels.open(Text("R"), kProtocolChannel, Text(protocol::kProtocolFileName));
  console.step(site::kSetSwitchOnLine);
  state.switch_on_stamp = minute_stamp(log.clock);
  state.switch_on_line = join(Text(protocol::kSwitchOnPrefix), state.switch_on_stamp);
  console.step(site::kProtocolLength);
  // The whole length decides: a file of exactly 4 GiB is not an empty one.
  const uint64_t length = log.channels.full_length(kProtocolChannel);
  state.protocol_length = length;
  console.step(site::kCompareProtocolLength);
  if (length == 0) {
    run_first_start(log, state);
  } else {
    run_switch_off_recovery(log, state);
  }
}

}  // namespace netzwach
