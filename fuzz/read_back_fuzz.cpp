// Any content of the temp or backup file read back at a restart: the protocol gets exactly
// the file's first line behind "Aus: ", or the start stops with 5, 14 or 62 and the protocol
// is as it was. Never a crash.
//
// The first input byte chooses the file: even, the temp file holds the rest; odd, the temp
// file is empty and the backup file holds the rest.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fake_platform.h"
#include "files/channel_service.h"
#include "log/startup_decision.h"
#include "services/command_run.h"
#include "services/console.h"
#include "services/run_time_error.h"
#include "services/startup_checks.h"
#include "services/text.h"
#include "temp_dir.h"

namespace {

using namespace netzwach;
using namespace netzwach::testing;

const std::string kProtocol = "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n";

/// The first line by the read rules, written down once more: a CR ends it unless an LF came
/// just before; an LF after the ending CR goes with it; NUL bytes are dropped; 0x1A ends the
/// file.
std::string first_line(std::string_view content, bool& too_long) {
  std::string line;
  bool after_line_feed = false;
  too_long = false;
  for (const char c : content) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0x1A || (byte == '\r' && !after_line_feed)) {
      break;
    }
    if (byte != 0) {
      line.push_back(c);
    }
    after_line_feed = byte == '\n';
  }
  too_long = line.size() > Text::kMaxLength;
  return line;
}

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "read-back: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  static TempDir dir;
  static CurrentDirectory here(dir.path());
  const bool from_backup = (data[0] & 1) != 0;
  const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
  write_file(dir / "NETZWACH.DAT", kProtocol);
  write_file(dir / "NETZWACH.TMP", from_backup ? "" : content);
  write_file(dir / "NETZWACH.BCK", from_backup ? content : "");

  FakePlatform fake;
  fake.clock.set({2005, 1, 11}, {7, 55, 3, 0});
  Console console(fake.services);
  ChannelService channels(fake.services.files, fake.services.paths, platform::DriveMap());
  console.hand_closing_step(channels);
  CommandRunner commands(fake.services, console.screen());
  LogServices log{console, channels, commands, fake.clock};
  LogState state;
  check(!run_startup_checks(fake.services, console.screen()).has_value(), "start-up checks");

  MessageNumber failed = 0;
  try {
    run_startup_decision(log, state);
  } catch (const RunTimeError& error) {
    failed = error.message;
    channels.close_all();
  }

  const std::string protocol = read_file(dir / "NETZWACH.DAT");
  bool too_long = false;
  const std::string line = first_line(content, too_long);
  if (content.empty()) {
    check(failed == 0 && protocol.size() == kProtocol.size() + 90, "the error record");
    return 0;
  }
  if (failed != 0) {
    check(failed == error::kInputPastEnd || failed == error::kOutOfStringSpace ||
              failed == error::kIllegalFunctionCall,
          "an error other than 5, 14 or 62");
    check(protocol == kProtocol, "the protocol changed although the start failed");
    check(failed != error::kOutOfStringSpace || too_long, "14 for a line that fits");
    check(failed != error::kIllegalFunctionCall || line.size() + 5 > Text::kMaxLength,
          "5 for a switch-off line that fits");
    check(failed != error::kInputPastEnd || static_cast<unsigned char>(content[0]) == 0x1A,
          "62 although there was a line");
    return 0;
  }
  check(!too_long, "a line longer than a text can be was taken");
  check(protocol == kProtocol + "Aus: " + line + "\r\n\r\nAn:  01-11-2005 07:55\r\n",
        "the switch-off line is not the first line");
  return 0;
}
