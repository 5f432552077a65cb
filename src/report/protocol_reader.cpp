/*
 * Bytes are cut into lines, each line is classified by its text, and a small state machine pairs
 * switch-on with switch-off lines into periods for the sink. A record is a switch-off followed by
 * the switch-on of the start that wrote it, so a period begins in one record and ends in the next.
 * feed() passes on complete lines and carries the unfinished one over; finish() must follow the
 * last feed() to release that line and the period still running. Missing or broken lines raise
 * anomalies but do not stop the reading, and the period then lacks the stamp that is unknown.
 */
#include "report/protocol_reader.h"

#include <algorithm>
#include <cstring>

#include "format/protocol_files.h"

namespace netzwach::report {

namespace {

constexpr std::size_t kExcerptLength = 80;
constexpr char kEndOfFileMark = '\x1A';

bool seven_bit_text(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F;
  });
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// When the day turns between the clock's date and time requests, a stamp shows the old date
// with 00:00 of the new day. Read right after a later minute of that same date, it can only
// mean that midnight.
std::optional<LocalMinute> after_midnight_turn(std::optional<LocalMinute> stamp,
                                               const LocalMinute& before) {
  // Off at 23:59 of day 100, then 00:00 with day 100 again: the result is 00:00 of day 101. If the
  // minute before is itself 00:00 the stamp stays, as both may be the same minute.
  if (stamp && stamp->minute == 0 && stamp->day == before.day && before.minute > 0) {
    stamp->day += 1;
  }
  return stamp;
}

bool is_error_line(std::string_view text) {
  const std::string_view first = protocol::kErrorLineFirst;
  const std::string_view second = protocol::kErrorLineSecond;
  return text.size() == first.size() + second.size() && starts_with(text, first) &&
         text.substr(first.size()) == second;
}

}  // namespace

void ProtocolReader::feed(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const void* found = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
    if (found == nullptr) {
      keep(bytes.substr(pos));
      return;
    }
    const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    // With nothing carried the line is a view into the caller's chunk, uncopied, so whatever must
    // outlive this call has to be copied further down.
    if (carry_length_ == 0) {
      std::string_view text = bytes.substr(pos, end - pos);
      if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
      }
      line(text);
    } else {
      keep(bytes.substr(pos, end - pos));
      line(carried_line());
      carry_.clear();
      carry_length_ = 0;
      carry_cr_ = false;
    }
    pos = end + 1;
  }
}

void ProtocolReader::keep(std::string_view part) {
  // A chunk that opens with the line feed adds nothing, and carry_cr_ must go on telling that the
  // chunk before ended in a carriage return.
  if (part.empty()) {
    return;
  }
  const std::size_t room = kMaxKeptLine - std::min(kMaxKeptLine, carry_.size());
  carry_.append(part.substr(0, room));
  // The true length goes on counting past the cut: after 5000 bytes carry_ holds 4096 and
  // carry_length_ says 5000, which is how a cut line is known.
  carry_length_ += part.size();
  carry_cr_ = part.back() == '\r';
}

std::string_view ProtocolReader::carried_line() const {
  std::string_view text = carry_;
  // In a cut line the last kept byte is not the carriage return before the line feed, so nothing
  // is taken off.
  if (carry_cr_ && carry_.size() == carry_length_) {
    text.remove_suffix(1);
  }
  return text;
}

void ProtocolReader::finish() {
  if (carry_length_ > 0) {
    std::string_view text = carried_line();
    // DOS editors end a file with this mark; it is no part of the last line.
    const bool whole = carry_.size() == carry_length_;
    // A file that ends in a line feed and then this mark leaves an empty text here, and no extra
    // line is counted.
    while (whole && !text.empty() && text.back() == kEndOfFileMark) {
      text.remove_suffix(1);
    }
    if (!text.empty() || !whole) {
      line(text);
    }
    carry_.clear();
    carry_length_ = 0;
  }
  if (line_number_ == 0) {
    line_number_ = 1;
    flag(AnomalyKind::kNoHeader, {});
  }
  end_what_runs(/*still_open=*/true);
  state_ = State::kNothing;
}

// The caller sets the next state. In kAfterOff the switch-off's period has already gone out, so
// only the missing switch-on is reported.
void ProtocolReader::end_what_runs(bool still_open) {
  switch (state_) {
    case State::kRunning:
      if (still_open) {
        running_.open = true;
      }
      emit(running_);
      break;
    case State::kStartMissing: {
      Period period;
      period.open = still_open;
      emit(period);
      break;
    }
    case State::kAfterOff:
      flag_at(AnomalyKind::kOffWithoutOn, off_line_, off_excerpt_);
      break;
    case State::kNothing:
      break;
  }
}

void ProtocolReader::line(std::string_view text) {
  ++line_number_;
  if (!seven_bit_text(text)) {
    flag(AnomalyKind::kNotSevenBit, text);
  }
  if (line_number_ == 1 && text != protocol::kHeaderLine) {
    flag(AnomalyKind::kNoHeader, text);
  }
  // Saved before the reset, because an empty line is expected only directly after a header or
  // switch-off: the second of two in a row is a stray.
  const bool after_header_or_off = previous_was_header_or_off_;
  previous_was_header_or_off_ = false;
  switch (kind_of(text)) {
    case LineKind::kEmpty:
      if (!after_header_or_off) {
        flag(AnomalyKind::kStrayLine, text);
      }
      break;
    case LineKind::kSwitchOn:
      switch_on(stamp_after_prefix(text, false), text);
      break;
    case LineKind::kSwitchOff:
      switch_off(stamp_after_prefix(text, true), text);
      previous_was_header_or_off_ = true;
      break;
    case LineKind::kError:
      error_record();
      break;
    case LineKind::kHeader:
      header(text);
      previous_was_header_or_off_ = true;
      break;
    case LineKind::kOther:
      flag(AnomalyKind::kStrayLine, text);
      break;
  }
}

// The prefix alone makes a switch line; one with a broken stamp still starts or ends a period,
// with the minute unknown.
ProtocolReader::LineKind ProtocolReader::kind_of(std::string_view text) {
  if (text.empty()) {
    return LineKind::kEmpty;
  }
  if (starts_with(text, protocol::kSwitchOnPrefix)) {
    return LineKind::kSwitchOn;
  }
  if (starts_with(text, protocol::kSwitchOffPrefix)) {
    return LineKind::kSwitchOff;
  }
  if (is_error_line(text)) {
    return LineKind::kError;
  }
  return text == protocol::kHeaderLine ? LineKind::kHeader : LineKind::kOther;
}

std::optional<LocalMinute> ProtocolReader::stamp_after_prefix(std::string_view text,
                                                              bool switch_off_line) {
  // Serves switch-off lines too, so both prefixes must have the same length.
  const std::string_view stamp = text.substr(protocol::kSwitchOnPrefix.size());
  const ParsedStamp parsed = stamp.size() == 16 && stamp.substr(0, 10) == last_date_text_
                                 ? parse_time_of(stamp, last_date_day_)
                                 : parse_minute_stamp(stamp);
  // Only a valid stamp may fill the cache. With 24:00 on day 100 the parsed day is 101, yet 100 is
  // stored for the next stamp with this date text.
  if (parsed.check == StampCheck::kValid && stamp.substr(0, 10) != last_date_text_) {
    last_date_text_.assign(stamp.substr(0, 10));
    // Hour 24 moved the stamp to the next day; the date text names the day before.
    last_date_day_ = parsed.minute.day - (stamp.substr(11, 2) == "24" ? 1 : 0);
  }
  switch (parsed.check) {
    case StampCheck::kValid:
      near_day_ = parsed.minute.day;
      return parsed.minute;
    case StampCheck::kImpossible:
      flag(AnomalyKind::kImpossibleDate, text);
      break;
    case StampCheck::kNotAStamp:
      flag(switch_off_line ? AnomalyKind::kOffNotAStamp : AnomalyKind::kOnNotAStamp, text);
      break;
  }
  // near_day_ stays at the last valid stamp, so an anomaly on a broken one is still placed near a
  // day.
  return std::nullopt;
}

namespace {

std::string_view stamp_text(std::string_view line) {
  return line.substr(protocol::kSwitchOnPrefix.size());
}

}  // namespace

void ProtocolReader::flag_clock_went_back(std::uint64_t line, std::string_view text) {
  Anomaly anomaly = make_anomaly(AnomalyKind::kClockWentBack, line, text);
  anomaly.earlier = stamp_text(text);
  anomaly.later = off_text_;
  // The wrong stamp names no day the machine ran on: the switch-off before it does.
  anomaly.near_day = off_stamp_.day;
  sink_->anomaly(anomaly);
}

void ProtocolReader::switch_on(std::optional<LocalMinute> stamp, std::string_view text) {
  const std::optional<LocalMinute> as_written = stamp;
  bool clock_went_back = false;
  switch (state_) {
    case State::kRunning:
      // The switch-off line of this record is missing: the run before ended unseen.
      flag(AnomalyKind::kOnWithoutOff, text);
      emit(running_);
      break;
    case State::kStartMissing: {
      flag(AnomalyKind::kOnWithoutOff, text);
      Period unseen;
      emit(unseen);
      break;
    }
    case State::kAfterOff:
      if (off_known_) {
        stamp = after_midnight_turn(stamp, off_stamp_);
        clock_went_back = stamp && stamp->absolute() < off_stamp_.absolute();
      }
      if (clock_went_back) {
        flag_clock_went_back(line_number_, text);
      }
      break;
    case State::kNothing:
      break;
  }
  running_ = Period{};
  running_.start = stamp;
  running_.start_line = line_number_;
  running_.clock_went_back = clock_went_back;
  start_as_written_ = as_written;
  start_turned_ = stamp != as_written;
  start_text_.assign(text.substr(0, kExcerptLength));
  state_ = State::kRunning;
}

void ProtocolReader::switch_off(std::optional<LocalMinute> stamp, std::string_view text) {
  switch (state_) {
    case State::kRunning:
      running_.end = running_.start ? after_midnight_turn(stamp, *running_.start) : stamp;
      // Example: switch-off at 10:00 of day 100, switch-on stamped 00:00 of day 100 and read as
      // day 101, next switch-off at 12:00 of day 100. The end lies before the start, so the start
      // goes back to 00:00 of day 100, which is before 10:00: the clock went back.
      if (start_turned_ && running_.end && running_.end->absolute() < running_.start->absolute()) {
        // Read as the midnight after the switch-off before, the start would lie after its own
        // switch-off: the stamp means the day it names, and the clock was wrong at boot.
        running_.start = start_as_written_;
        running_.end = after_midnight_turn(stamp, *running_.start);
        running_.clock_went_back = running_.start->absolute() < off_stamp_.absolute();
        if (running_.clock_went_back) {
          // Reported late, hence with the start's line and text instead of the current ones.
          flag_clock_went_back(running_.start_line, start_text_);
        }
      }
      running_.end_line = line_number_;
      // Such a period is reported but still emitted with both stamps, so a sink must be ready for
      // an end before its start.
      if (running_.start && running_.end && running_.end->absolute() < running_.start->absolute()) {
        Anomaly anomaly = make_anomaly(AnomalyKind::kEndBeforeStart, line_number_, text);
        anomaly.earlier = stamp_text(text);
        anomaly.later = stamp_text(start_text_);
        sink_->anomaly(anomaly);
      }
      emit(running_);
      break;
    case State::kAfterOff:
      // The record before lost its switch-on line; this switch-off ends that start's run.
      flag_at(AnomalyKind::kOffWithoutOn, off_line_, off_excerpt_);
      [[fallthrough]];
    case State::kStartMissing:
    case State::kNothing: {
      Period period;
      period.end = stamp;
      period.end_line = line_number_;
      emit(period);
      break;
    }
  }
  // After an invalid stamp off_stamp_ and off_text_ keep older values; off_known_ bars their use
  // in switch_on().
  off_known_ = stamp.has_value();
  if (stamp) {
    off_stamp_ = *stamp;
    off_text_.assign(stamp_text(text));
  }
  off_line_ = line_number_;
  off_excerpt_.assign(text.substr(0, kExcerptLength));
  state_ = State::kAfterOff;
}

// The error record stands for both lines of a record, so the run before ends unseen and a new one
// begins at an unknown time.
void ProtocolReader::error_record() {
  sink_->error_record(line_number_);
  switch (state_) {
    case State::kRunning:
      emit(running_);
      break;
    case State::kAfterOff:
      flag_at(AnomalyKind::kOffWithoutOn, off_line_, off_excerpt_);
      [[fallthrough]];
    case State::kStartMissing: {
      // The start that wrote the record before ran, but neither end of that run is known.
      Period unseen;
      emit(unseen);
      break;
    }
    case State::kNothing:
      break;
  }
  off_known_ = false;
  state_ = State::kStartMissing;
}

void ProtocolReader::header(std::string_view text) {
  if (line_number_ == 1) {
    return;
  }
  // Another protocol begins here (files joined end to end): what ran before ends unseen.
  flag(AnomalyKind::kHeaderInside, text);
  // Comes before the state is reset, since it acts on the state of the protocol that ends. Line
  // and period numbers run on across the join.
  end_what_runs(/*still_open=*/false);
  off_known_ = false;
  state_ = State::kNothing;
}

Anomaly ProtocolReader::make_anomaly(AnomalyKind kind, std::uint64_t line,
                                     std::string_view text) const {
  Anomaly anomaly;
  anomaly.kind = kind;
  anomaly.line = line;
  anomaly.excerpt.assign(text.substr(0, kExcerptLength));
  anomaly.near_day = near_day_;
  return anomaly;
}

void ProtocolReader::flag(AnomalyKind kind, std::string_view text) {
  sink_->anomaly(make_anomaly(kind, line_number_, text));
}

void ProtocolReader::flag_at(AnomalyKind kind, std::uint64_t line, std::string_view text) {
  sink_->anomaly(make_anomaly(kind, line, text));
}

// Numbers run from 1 in the order of emission, so a period must pass through here exactly once.
void ProtocolReader::emit(Period& period) {
  period.number = ++periods_;
  sink_->period(period);
}

}  // namespace netzwach::report
