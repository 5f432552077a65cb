#include "log/heartbeat_loop.h"

#include "format/protocol_files.h"
#include "log/sites.h"
#include "services/clock_text.h"

namespace netzwach {
namespace {

Text joined(std::initializer_list<std::string_view> parts) {
  Text result;
  for (const std::string_view part : parts) {
    result = join(result, Text(part));
  }
  return result;
}

// The program's copies send the interpreter's message to the null device, and say so.
void copy_quietly(LogServices& log, std::string_view source, std::string_view target) {
  log.commands.run(joined({"copy ", source, " ", target, " >nul"}), OutputTo::NullDevice);
}

void run_change_pass(LogServices& log, const LogState& state) {
  Console& console = log.console;
  console.step(site::kHeartbeatCopy);
  // The backup takes the temp file's old content before the temp file is rewritten.
  copy_quietly(log, protocol::kTempFileName, protocol::kBackupFileName);
  console.step(site::kOpenTempForStamp);
  log.channels.open(Text("O"), kStampChannel, Text(protocol::kTempFileName));
  // A temp file that a failed write left empty is safe (the backup has just taken the same
  // minute); a part of a stamp is not.
  write_record(log, kStampChannel, protocol::kTempFileName, 0, [&] {
    console.step(site::kWriteStamp);
    write_statement(log.channels, kStampChannel, state.current_stamp);
    console.step(site::kCloseTempAfterStamp);
    log.channels.close({kStampChannel});
  });
  console.step(site::kShowStamp);
  console.write_line(state.current_stamp);
}

}  // namespace

void run_floppy_copy_and_heartbeat(LogServices& log, LogState& state) {
  Console& console = log.console;
  console.step(site::kFloppyCopy);
  copy_quietly(log, protocol::kProtocolFileName,
               joined({"a:\\", protocol::kProtocolFileName}).bytes());
  console.step(site::kClearPreviousStamp);
  state.previous_stamp = Text();
  for (;;) {
    // Read before the stamp, so that a change that falls between the two is not slept over.
    const platform::Instant taken_at = log.clock.now();
    console.step(site::kTakeCurrentStamp);
    state.current_stamp = minute_stamp(log.clock);
    console.step(site::kCompareStamps);
    if (!(state.current_stamp == state.previous_stamp)) {
      run_change_pass(log, state);
    }
    console.step(site::kKeepStamp);
    state.previous_stamp = state.current_stamp;
    console.step(site::kBackToLoopHead);
    // Until the stamp can change again nothing is to be done; a key, a signal or a set
    // clock ends the wait early.
    console.idle_until(next_stamp_change(log.clock, taken_at));
  }
}

}  // namespace netzwach
