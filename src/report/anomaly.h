#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "report/minute_stamp.h"

namespace netzwach::report {

enum class AnomalyKind {
  kNoHeader,
  kHeaderInside,
  kClockWentBack,
  kEndBeforeStart,
  kOffNotAStamp,
  kOnNotAStamp,
  kImpossibleDate,
  kStrayLine,
  kOnWithoutOff,
  kOffWithoutOn,
  kNotSevenBit,
};

/// Something in a protocol file that does not fit its format. Never fatal: the report flags it.
struct Anomaly {
  AnomalyKind kind = AnomalyKind::kStrayLine;
  std::uint64_t line = 0;
  /// The line's bytes as they stand in the file (cut short when long): untrusted.
  std::string excerpt;
  /// The stamps compared, where the kind compares two, as the file writes them.
  std::string earlier;
  std::string later;
  /// The day of the last valid stamp read before, so a date range can leave the anomaly out.
  std::optional<DayNumber> near_day;
};

}  // namespace netzwach::report
