#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace netzwach::posix {

/// Milliseconds on a clock that only goes forward.
using Millis = int64_t;

/// A cursor position report (ESC [ row ; column R), counted from 1.
struct CursorReport {
  int row = 0;
  int column = 0;
  friend bool operator==(const CursorReport&, const CursorReport&) = default;
};

/// What a piece of terminal input stood for.
struct ParsedInput {
  std::vector<platform::Key> keys;
  std::optional<CursorReport> report;  ///< the awaited answer to a cursor query
};

/// Turns the bytes typed on the terminal, with the time they came, into keys: Ctrl+S holds,
/// Ctrl+P echoes to the printer, every other byte (or escape sequence, such as an arrow key)
/// is an ordinary key. While a cursor report is awaited, the report is taken out of the keys
/// around it; one that comes soon after the wait was given up is dropped, one that comes
/// later still is taken for typed keys. Nothing but the bytes and their times decides.
class KeyParser {
 public:
  /// How long after a wait was given up a report still counts as its late answer.
  static constexpr Millis kLateReportWindow = 3000;

  /// A cursor query went out at `at`.
  void expect_report(Millis at);
  /// The awaited report did not come by `at`.
  void give_up(Millis at);
  /// Parses `bytes` that came at `at`. A report cut short at the end waits for its rest.
  ParsedInput feed(std::string_view bytes, Millis at);

 private:
  bool report_possible(Millis at) const { return awaiting_ || at <= late_until_; }

  bool awaiting_ = false;
  Millis late_until_ = -1;
  std::string partial_;  // the start of a report, waiting for its rest
};

}  // namespace netzwach::posix
