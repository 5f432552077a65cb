#include "report/part_text.h"

namespace netzwach::report {

namespace {
constexpr const char* kDash = "\xE2\x80\x93";
}

std::string part_span(const DayPart& part) {
  switch (part.state) {
    case PeriodState::kClosed:
      return clock_time(part.from) + kDash + clock_time(part.to);
    case PeriodState::kOpen:
      return clock_time(part.from) + kDash + (part.counted ? clock_time(part.to) : std::string());
    case PeriodState::kEndUnknown:
    case PeriodState::kEndBeforeStart:
      return clock_time(part.from) + kDash + "?";
    case PeriodState::kStartUnknown:
      return std::string("?") + kDash + clock_time(part.to);
    case PeriodState::kBothUnknown:
      return std::string("?") + kDash + "?";
  }
  return {};
}

std::string part_duration(const DayPart& part) {
  if (part.time_change) {
    return "?";
  }
  return part.counted ? hours_minutes(part.to - part.from) : std::string();
}

std::string part_remark(const DayPart& part) {
  if (part.time_change) {
    return "Zeitumstellung";
  }
  if (part.clock_went_back && part.starts_here) {
    return "Uhr falsch?";
  }
  switch (part.state) {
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
  }
  return {};
}

}  // namespace netzwach::report
