/*
 * The lines before a place in a file are boiled down to at most three, from which a ProtocolReader
 * can be brought to the state it would have there. context_after() scans a block backwards and
 * takes from the context before only what the block does not settle, so blocks must be folded in
 * file order. resume_reader() then replays the kept lines oldest first and hands over the line
 * count last.
 */
#include "report/reader_context.h"

#include <algorithm>
#include <array>

#include "files/protocol_files.h"

namespace netzwach::report {

namespace {

using LineKind = ProtocolReader::LineKind;

bool is_record(LineKind kind) {
  return kind != LineKind::kEmpty && kind != LineKind::kOther;
}

bool has_valid_stamp(LineKind kind, std::string_view text) {
  return (kind == LineKind::kSwitchOn || kind == LineKind::kSwitchOff) &&
         parse_minute_stamp(text.substr(protocol::kSwitchOnPrefix.size())).check ==
             StampCheck::kValid;
}

}  // namespace

ReaderContext context_after(const ReaderContext& before, std::string_view text,
                            std::uint64_t lines) {
  ReaderContext context;
  context.lines = before.lines + lines;
  bool off_before_known = false;  // looked for, found or not
  // Counts down from the last line: with 10 lines before and 3 here it starts at 13, so `lines`
  // must be exact.
  std::uint64_t number = context.lines;
  std::size_t end = text.size();
  // From the end backwards, only as far as needed: a few lines in any real protocol.
  while (end > 0 && !(context.last && off_before_known && context.stamp)) {
    const std::size_t line_end = end - 1;  // at its line end
    // At 0 the subtraction would wrap and the search would cover the whole text.
    const std::size_t newline =
        line_end == 0 ? std::string_view::npos : text.rfind('\n', line_end - 1);
    const std::size_t start = newline == std::string_view::npos ? 0 : newline + 1;
    std::string_view line = text.substr(start, line_end - start);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    const LineKind kind = ProtocolReader::kind_of(line);
    if (is_record(kind)) {
      if (!context.last) {
        context.last = ContextLine{std::string(line), number, kind};
        context.last_is_final = number == context.lines;
        // Only a switch-on is compared with the switch-off before it; for other kinds nothing more
        // is sought.
        off_before_known = kind != LineKind::kSwitchOn;
      } else if (!off_before_known) {
        if (kind == LineKind::kSwitchOff) {
          context.off_before = ContextLine{std::string(line), number, kind};
        }
        off_before_known = true;
      }
      if (!context.stamp && has_valid_stamp(kind, line)) {
        context.stamp = ContextLine{std::string(line), number, kind};
      }
    }
    end = start;
    --number;
  }
  if (!context.last) {
    context.last = before.last;
    context.off_before = before.off_before;
    // Any new line, even an empty one, now stands behind the old last record.
    context.last_is_final = before.last_is_final && lines == 0;
  } else if (!off_before_known && before.last && before.last->kind == LineKind::kSwitchOff) {
    // The switch-on is the first record of this block, so its switch-off is the last record before
    // the block.
    context.off_before = before.last;
  }
  if (!context.stamp) {
    context.stamp = before.stamp;
  }
  return context;
}

void resume_reader(ProtocolReader& reader, const ReaderContext& context) {
  std::array<const ContextLine*, 3> lines = {context.stamp ? &*context.stamp : nullptr,
                                             context.off_before ? &*context.off_before : nullptr,
                                             context.last ? &*context.last : nullptr};
  // Oldest first; one line may be more than one of them.
  std::sort(lines.begin(), lines.end(), [](const ContextLine* a, const ContextLine* b) {
    return (a != nullptr ? a->line : 0) < (b != nullptr ? b->line : 0);
  });
  std::uint64_t replayed = 0;
  for (const ContextLine* line : lines) {
    if (line != nullptr && line->line > replayed) {
      reader.replay(line->text, line->line);
      replayed = line->line;
    }
  }
  const bool after_header_or_off =
      context.last_is_final && context.last &&
      (context.last->kind == LineKind::kSwitchOff || context.last->kind == LineKind::kHeader);
  reader.resume(context.lines, after_header_or_off);
}

}  // namespace netzwach::report
