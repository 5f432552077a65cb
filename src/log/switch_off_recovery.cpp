#include "log/switch_off_recovery.h"

#include "format/protocol_files.h"
#include "log/sites.h"

namespace netzwach {
namespace {

/// Opens `name` on the stamp channel (creating it empty when missing) and tells whether it
/// has content; the channel stays open. Its three steps take the sites from `first_site` on.
bool has_content(LogServices& log, std::string_view name, Site first_site) {
  log.console.step(first_site);
  log.channels.open(Text("R"), kStampChannel, Text(name));
  log.console.step(static_cast<Site>(first_site + 4));
  const uint64_t length = log.channels.full_length(kStampChannel);
  log.console.step(static_cast<Site>(first_site + 8));
  return length != 0;
}

/// Closes the stamp channel and reads the first line of `name` into the read-back line. Its
/// four steps take the sites from `first_site` on.
void read_back(LogServices& log, LogState& state, std::string_view name, Site first_site) {
  log.console.step(first_site);
  log.channels.close({kStampChannel});
  log.console.step(static_cast<Site>(first_site + 4));
  log.channels.open(Text("I"), kStampChannel, Text(name));
  log.console.step(static_cast<Site>(first_site + 8));
  read_statement(log.channels, kStampChannel, state.read_back_line);
  log.console.step(static_cast<Site>(first_site + 12));
  log.channels.close({kStampChannel});
}

void append_error_record(LogServices& log, const LogState& state) {
  Console& console = log.console;
  ChannelService& channels = log.channels;
  console.step(site::kOpenProtocolForErrorRecord);
  channels.open(Text("A"), kProtocolChannel, Text(protocol::kProtocolFileName));
  write_record(log, kProtocolChannel, protocol::kProtocolFileName, state.protocol_length, [&] {
    console.step(site::kWriteErrorLineFirstPart);
    channels.select_output(kProtocolChannel);
    channels.write_without_line_end(Text(protocol::kErrorLineFirst));
    channels.end_write_statement();
    console.step(site::kWriteErrorLineSecondPart);
    write_statement(channels, kProtocolChannel, Text(protocol::kErrorLineSecond));
    console.step(site::kCloseProtocolAfterErrorRecord);
    channels.close({kProtocolChannel});
  });
}

/// The temp file takes this start's minute, durably, once its old content has been read back
/// and before the restart record is written: until the first pass of the minute loop it would
/// still hold the previous run's last minute, which a power cut after the record (during the
/// floppy copy, say) would make the switch-off time of this run, earlier than its own
/// switch-on line. Stamped first, no moment has the record on disk and the temp file holding a
/// minute from before it.
void stamp_switch_on_minute(LogServices& log, const LogState& state) {
  Console& console = log.console;
  ChannelService& channels = log.channels;
  console.step(site::kOpenTempForSwitchOnStamp);
  channels.open(Text("O"), kStampChannel, Text(protocol::kTempFileName));
  write_record(log, kStampChannel, protocol::kTempFileName, 0, [&] {
    console.step(site::kWriteSwitchOnStamp);
    write_statement(channels, kStampChannel, state.switch_on_stamp);
    console.step(site::kCloseTempAfterSwitchOnStamp);
    channels.close({kStampChannel});
  });
}

void append_restart_record(LogServices& log, const LogState& state) {
  Console& console = log.console;
  ChannelService& channels = log.channels;
  console.step(site::kOpenProtocolForRestartRecord);
  channels.open(Text("A"), kProtocolChannel, Text(protocol::kProtocolFileName));
  write_record(log, kProtocolChannel, protocol::kProtocolFileName, state.protocol_length, [&] {
    console.step(site::kWriteSwitchOffLine);
    write_statement(channels, kProtocolChannel,
                    join(Text(protocol::kSwitchOffPrefix), state.read_back_line));
    console.step(site::kWriteEmptyLineAfterSwitchOff);
    write_statement(channels, kProtocolChannel, Text());
    console.step(site::kWriteRestartSwitchOnLine);
    write_statement(channels, kProtocolChannel, state.switch_on_line);
    console.step(site::kCloseProtocolAfterRestartRecord);
    channels.close({kProtocolChannel});
  });
}

}  // namespace

void run_switch_off_recovery(LogServices& log, LogState& state) {
  log.console.step(site::kCloseProtocolForRecovery);
  log.channels.close({kProtocolChannel});
  // Every read comes before the protocol file is opened for append, so a failing read
  // leaves the protocol as it was.
  if (has_content(log, protocol::kTempFileName, site::kTempLookBlock)) {
    read_back(log, state, protocol::kTempFileName, site::kTempReadBlock);
  } else {
    log.console.step(site::kCloseTempWhenEmpty);
    log.channels.close({kStampChannel});
    if (!has_content(log, protocol::kBackupFileName, site::kBackupLookBlock)) {
      log.console.step(site::kCloseBackupWhenEmpty);
      log.channels.close({kStampChannel});
      append_error_record(log, state);
      return;
    }
    read_back(log, state, protocol::kBackupFileName, site::kBackupReadBlock);
  }
  stamp_switch_on_minute(log, state);
  // Should the record fail, the temp file must not keep this start's minute either: the next
  // start would take it for the end of the run before.
  write_record(log, kStampChannel, protocol::kTempFileName, 0,
               [&] { append_restart_record(log, state); });
}

}  // namespace netzwach
