#pragma once

#include <optional>
#include <vector>

#include "platform/keyboard.h"
#include "platform/posix/terminal/key_parser.h"

namespace netzwach::posix {

/// The keyboard's bytes: the controlling terminal (wherever standard input points), read in one
/// place for the keys and for the display's cursor reports. Keys that come while a report is
/// awaited are kept until the keyboard asks for them.
class TerminalInput {
 public:
  TerminalInput();
  ~TerminalInput();
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  /// The descriptor to poll and to set modes on; -1 without a controlling terminal.
  int fd() const { return fd_; }
  /// Whether there is a terminal to read: false without one, and once it has gone.
  bool alive() const { return alive_; }

  /// Reads and parses all the terminal has now, without waiting. Stops watching a terminal
  /// that has gone.
  ParsedInput read_available();
  /// After a cursor query went out: waits up to `timeout_ms` for its report, keeping the keys
  /// that come meanwhile. Nothing when none came; a late one is then dropped.
  std::optional<CursorReport> await_report(int timeout_ms);
  /// The keys that came while a report was awaited, taken.
  std::vector<platform::Key> take_kept();
  /// Forgets the keys that came while a report was awaited.
  void drop_kept() { kept_.clear(); }

 private:
  int fd_;
  bool alive_;
  KeyParser parser_;
  std::vector<platform::Key> kept_;
};

}  // namespace netzwach::posix
