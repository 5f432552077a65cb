/*
 * Builds a synthetic protocol by walking the calendar day by day and appending text for two runs
 * on five days out of seven. The end of a run is held back in one string and written only when the
 * next run starts, so the very last end never reaches the output. The draws come from the
 * generator's own state, so the same seed and the same calls give the same bytes.
 */
#include "protocol_generator.h"

#include <array>

#include "format/protocol_files.h"
#include "format/protocol_stamp.h"

namespace netzwach::bench {

namespace {

bool leap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// `minute` counts from midnight: 478 becomes hour 7, minute 58.
void stamp(std::string& out, int year, int month, int day, int minute) {
  protocol::append_stamp(
      out, protocol::StampFields{static_cast<unsigned>(month), static_cast<unsigned>(day),
                                 static_cast<unsigned>(year), static_cast<unsigned>(minute / 60),
                                 static_cast<unsigned>(minute % 60)});
}

}  // namespace

void ProtocolGenerator::machine(std::string& out, int first_year, int years) {
  out += protocol::kHeaderLine;
  out += "\r\n\r\n";
  bool first = true;
  std::string last_end;  // the minute the previous run last saw
  int weekday = 0;       // only the rhythm of the week matters, not which day 1 January was
  for (int year = first_year; year < first_year + years; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= days_in(year, month); ++day, weekday = (weekday + 1) % 7) {
        if (weekday >= 5) {
          // The loop header still advances `weekday` here, so the two skipped days lead back to 0.
          continue;
        }
        // Braces fix the order of the draws from left to right. The ranges do not overlap (07:00
        // to 07:59, 12:00 to 12:29, 13:00 to 13:19, 16:00 to 17:59), so a run ends after it
        // starts.
        const std::array<int, 4> times = {
            static_cast<int>(7 * 60 + next(60)), static_cast<int>(12 * 60 + next(30)),
            static_cast<int>(13 * 60 + next(20)), static_cast<int>(16 * 60 + next(120))};
        for (std::size_t run = 0; run < 2; ++run) {
          if (first) {
            out += "An:  ";
            stamp(out, year, month, day, times[run * 2]);
            out += "\r\n";
          } else if (next(200) == 0) {
            // A start that found no temp file writes the error line and no switch-on line.
            out += protocol::kErrorLineFirst;
            out += protocol::kErrorLineSecond;
            out += "\r\n";
          } else {
            out += protocol::kSwitchOffPrefix;
            out += last_end;
            out += "\r\n\r\n";
            out += protocol::kSwitchOnPrefix;
            stamp(out, year, month, day, times[run * 2]);
            out += "\r\n";
          }
          first = false;
          // `stamp` appends, so the old end must go first; after an error-line start it is dropped
          // unwritten.
          last_end.clear();
          stamp(last_end, year, month, day, times[run * 2 + 1]);
        }
      }
    }
  }
}

}  // namespace netzwach::bench
