#include "report/part_text.h"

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
  const bool start_known = part.state != PeriodState::kStartUnknown &&
                           part.state != PeriodState::kBothUnknown &&
                           part.state != PeriodState::kClockWrong;
  if (start_known) {
    append_clock_time(out, part.from);
  } else {
    out += '?';
  }
  out += kDash;
  switch (part.state) {
    case PeriodState::kClosed:
    case PeriodState::kStartUnknown:
    case PeriodState::kClockWrong:
      append_clock_time(out, part.to);
      break;
    case PeriodState::kOpen:
      if (part.counted) {
        append_clock_time(out, part.to);
      }
      break;
    case PeriodState::kEndUnknown:
    case PeriodState::kEndBeforeStart:
    case PeriodState::kBothUnknown:
      out += '?';
      break;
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
    return "Uhr falsch?";
  }
  switch (part.state) {
    case PeriodState::kClockWrong:
      return "Uhr falsch?";
    case PeriodState::kEndBeforeStart:
      return "Aus vor An";
    case PeriodState::kEndUnknown:
      return "Ende unbekannt";
    case PeriodState::kStartUnknown:
      return "Beginn unbekannt";
    case PeriodState::kBothUnknown:
      return "Zeiten unbekannt";
    case PeriodState::kOpen:
      if (part.up_to_now) {
        return "offen, bis jetzt";
      }
      return "offen";
    case PeriodState::kClosed:
      break;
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
  switch (state) {
    case PeriodState::kClosed:
      return "abgeschlossen";
    case PeriodState::kEndUnknown:
      return "ende_unbekannt";
    case PeriodState::kStartUnknown:
      return "beginn_unbekannt";
    case PeriodState::kBothUnknown:
      return "zeiten_unbekannt";
    case PeriodState::kOpen:
      return "offen";
    case PeriodState::kEndBeforeStart:
      return "aus_vor_an";
    case PeriodState::kClockWrong:
      return "uhr_falsch";
  }
  return {};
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
