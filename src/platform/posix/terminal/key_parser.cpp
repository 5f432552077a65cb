#include "platform/posix/terminal/key_parser.h"

namespace netzwach::posix {
namespace {

constexpr char kEscape = '\033';

platform::Key key_of_byte(char byte) {
  switch (byte) {
    case '\x13':
      return platform::Key::Hold;
    case '\x10':
      return platform::Key::Echo;
    default:
      return platform::Key::Other;
  }
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

enum class Match : uint8_t { No, Partial, Whole };

// Whether `bytes` (from an ESC) begin with a cursor report; `length` and `report` when whole.
Match match_report(std::string_view bytes, std::size_t& length, CursorReport& report) {
  std::size_t at = 1;
  if (at == bytes.size()) {
    return Match::Partial;
  }
  if (bytes[at++] != '[') {
    return Match::No;
  }
  for (int* field : {&report.row, &report.column}) {
    const std::size_t start = at;
    *field = 0;
    while (at < bytes.size() && is_digit(bytes[at]) && at - start < 5) {
      *field = *field * 10 + (bytes[at++] - '0');
    }
    if (at == bytes.size()) {
      return Match::Partial;
    }
    if (at == start) {
      return Match::No;
    }
    const char expected = field == &report.row ? ';' : 'R';
    if (bytes[at++] != expected) {
      return Match::No;
    }
  }
  length = at;
  return Match::Whole;
}

// The length of the escape sequence at the start of `bytes`: ESC [ parameters final,
// ESC O letter, or ESC and one byte; as far as it goes when cut short.
std::size_t sequence_length(std::string_view bytes) {
  if (bytes.size() < 2) {
    return bytes.size();
  }
  if (bytes[1] == 'O') {
    return std::min<std::size_t>(3, bytes.size());
  }
  if (bytes[1] != '[') {
    return 2;
  }
  std::size_t at = 2;
  while (at < bytes.size() && !(bytes[at] >= 0x40 && bytes[at] <= 0x7E)) {
    ++at;
  }
  return std::min(at + 1, bytes.size());
}

}  // namespace

void KeyParser::expect_report(Millis /*at*/) {
  awaiting_ = true;
}

void KeyParser::give_up(Millis at) {
  awaiting_ = false;
  late_until_ = at + kLateReportWindow;
}

ParsedInput KeyParser::feed(std::string_view bytes, Millis at) {
  std::string data = std::move(partial_);
  partial_.clear();
  data += bytes;
  std::string_view left = data;
  ParsedInput parsed;
  while (!left.empty()) {
    if (left.front() != kEscape) {
      parsed.keys.push_back(key_of_byte(left.front()));
      left.remove_prefix(1);
      continue;
    }
    std::size_t length = 0;
    CursorReport report;
    const Match match = match_report(left, length, report);
    if (report_possible(at) && match == Match::Partial) {
      partial_ = left;
      break;
    }
    if (report_possible(at) && match == Match::Whole) {
      if (awaiting_) {
        parsed.report = report;
      }
      awaiting_ = false;
      late_until_ = -1;
      left.remove_prefix(length);
      continue;
    }
    // Any other sequence is one key, such as an arrow key or a function key.
    parsed.keys.push_back(platform::Key::Other);
    left.remove_prefix(sequence_length(left));
  }
  return parsed;
}

}  // namespace netzwach::posix
