/*
 * Assembles one text line from a channel by peeking at each byte and taking it once its role is
 * known.
 */
#include "files/line_reader.h"

#include <string>

#include "files/file_errors.h"
#include "services/run_time_error.h"

namespace netzwach {
namespace {

constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kNul = 0x00;

std::optional<uint8_t> next_byte(OpenChannel& channel) {
  const auto next = channel.peek();
  if (!next.ok()) {
    raise_error(transfer_error(next.error));
  }
  return next.value;
}

}  // namespace

Text read_line(OpenChannel& channel) {
  auto byte = next_byte(channel);
  if (!byte) {
    raise_error(error::kInputPastEnd);
  }
  std::string line;
  bool after_line_feed = false;
  for (; byte; byte = next_byte(channel)) {
    // A CR right behind an LF is kept as text: A, LF, CR, B, CR reads as one line of four bytes.
    if (*byte == kCarriageReturn && !after_line_feed) {
      channel.take();
      const auto following = next_byte(channel);
      // At the end of the file `following` is empty and compares unequal, so a lone CR still ends
      // the line.
      if (following == kLineFeed) {
        channel.take();
      }
      break;
    }
    if (*byte != kNul) {
      if (line.size() == Text::kMaxLength) {
        raise_error(error::kOutOfStringSpace);
      }
      line.push_back(static_cast<char>(*byte));
    }
    after_line_feed = *byte == kLineFeed;
    channel.take();
  }
  return Text(line);
}

}  // namespace netzwach
