#include "report/part_text.h"

#include "report/period_states.h"

namespace netzwach::report {

namespace {
constexpr const char* kDash = "\xE2\x80\x93";
}

std::string part_span(const DayPart& part) {
  std::string out;
  append_part_span(out, part);
  return out;
}

void append_part_span(std::string& out, const DayPart& part) {
  const PeriodStateRow& row = row_of(part.state);
  if (row.start_known) {
    append_clock_time(out, part.from);
  } else {
    out += '?';
  }
  out += kDash;
  if (end_known(part.state, part.counted)) {
    append_clock_time(out, part.to);
  } else if (row.end == EndShown::kUnknown) {
    out += '?';
  }
}

std::string part_duration(const DayPart& part) {
  std::string out;
  append_part_duration(out, part);
  return out;
}

void append_part_duration(std::string& out, const DayPart& part) {
  if (part.time_change) {
    out += '?';
  } else if (part.counted) {
    append_hours_minutes(out, part.to - part.from);
  }
}

std::string part_remark(const DayPart& part) {
  return std::string(part_remark_text(part));
}

std::string_view part_remark_text(const DayPart& part) {
  if (part.time_change) {
    return "Zeitumstellung";
  }
  if (part.clock_went_back && part.starts_here) {
    return row_of(PeriodState::kClockWrong).remark;
  }
  if (part.state == PeriodState::kOpen && part.up_to_now) {
    return "offen, bis jetzt";
  }
  const std::string_view remark = row_of(part.state).remark;
  if (!remark.empty()) {
    return remark;
  }
  if (!part.starts_here && !part.ends_here) {
    return "ganzer Tag";
  }
  if (!part.ends_here) {
    return "geht weiter";
  }
  if (!part.starts_here) {
    return "vom Vortag";
  }
  return {};
}

std::string_view state_key(PeriodState state) {
  return row_of(state).key;
}

std::string sums_sentence(const PeriodTally& tally, bool count_open, std::string_view counted) {
  std::string text = "Die Summen zählen nur ";
  text += counted;
  text += " mit bekanntem Beginn und Ende";
  if (count_open) {
    text += " und einen offenen Zeitraum bis jetzt";
  }
  text += '.';
  if (tally.clock_wrong > 0) {
    text +=
        " Ein Zeitraum, dessen Einschaltzeit vor der Ausschaltzeit davor liegt, hat keinen "
        "bekannten Beginn: die Uhr ging beim Start falsch; er zählt nicht mit, sein Ausschalten "
        "zählt als Stromausfall.";
  }
  return text;
}

}  // namespace netzwach::report
