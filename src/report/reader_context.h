#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "report/protocol_reader.h"

namespace netzwach::report {

/// A line of the file kept for a reader that starts after it.
struct ContextLine {
  std::string text;
  std::uint64_t line = 0;
  ProtocolReader::LineKind kind = ProtocolReader::LineKind::kOther;
};

/// What a reader must know of the lines before a place in the file to go on from there as if it
/// had read them all: the reader's state after a line follows from the last record line alone,
/// that of a switch-on also from a switch-off just before it, and the day of anomalies from the
/// last valid stamp.
struct ReaderContext {
  std::uint64_t lines = 0;                // lines before the place
  std::optional<ContextLine> last;        // the last record line
  std::optional<ContextLine> off_before;  // the switch-off just before `last`, a switch-on
  std::optional<ContextLine> stamp;       // the last line with a valid stamp
  bool last_is_final = false;             // no line comes between `last` and the place
};

/// The context after `text` (whole lines, `lines` of them), which follows `before`.
ReaderContext context_after(const ReaderContext& before, std::string_view text,
                            std::uint64_t lines);

/// Sets up `reader` to read on from the place that `context` describes.
void resume_reader(ProtocolReader& reader, const ReaderContext& context);

}  // namespace netzwach::report
