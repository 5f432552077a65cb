/*
 * Turns an anomaly into German text in two forms: a sentence for people and a fixed key for
 * programs. Both functions switch over the same kinds without a default and return an empty string
 * for a value that matches no case, so a new kind needs a case in each. Excerpts from the file
 * reach the sentences through quoted(), which converts them from code page 437. The result is
 * plain text, so the caller still has to escape it for its output format.
 */
#include "report/anomaly_text.h"

#include "report/cp437_text.h"

namespace netzwach::report {

namespace {

constexpr std::size_t kShownBytes = 50;

// Cuts before converting: one byte is one character in code page 437, so the cut can't split a
// character as it could in UTF-8. 50 bytes are shown whole, 51 become 50 characters and an
// ellipsis.
std::string quoted(const std::string& bytes) {
  const bool cut = bytes.size() > kShownBytes;
  return "\xE2\x80\x9E" + cp437_to_utf8(std::string_view(bytes).substr(0, kShownBytes)) +
         (cut ? "\xE2\x80\xA6" : "") + "\xE2\x80\x9C";
}

}  // namespace

std::string anomaly_message(const Anomaly& a) {
  switch (a.kind) {
    case AnomalyKind::kNoHeader:
      if (a.excerpt.empty() && a.line <= 1) {
        return "Die Datei beginnt nicht mit der Kopfzeile \xE2\x80\x9EProtokolldatei "
               "NETZWACH.DAT\xE2\x80\x9C.";
      }
      return "Die Datei beginnt nicht mit der Kopfzeile, sondern mit " + quoted(a.excerpt) + ".";
    case AnomalyKind::kHeaderInside:
      return "Kopfzeile mitten in der Datei: hier beginnt ein weiteres Protokoll; das Ende des "
             "Zeitraums davor ist unbekannt.";
    case AnomalyKind::kClockWentBack:
      // Here a.earlier is the switch-on and a.later the switch-off before it; in the next case the
      // two swap roles. The names follow the clock values, not the order in the file.
      return "Die Einschaltzeit " + a.earlier + " liegt vor der Ausschaltzeit " + a.later +
             " davor: die Uhr ging beim Start falsch.";
    case AnomalyKind::kEndBeforeStart:
      return "Die Ausschaltzeit " + a.earlier + " liegt vor der Einschaltzeit " + a.later +
             ": die Uhr wurde im Betrieb zurückgestellt; die Dauer ist unbekannt.";
    case AnomalyKind::kOffNotAStamp:
      return "Die Ausschaltzeile enthält keine Minutenangabe: " + quoted(a.excerpt) + ".";
    case AnomalyKind::kOnNotAStamp:
      return "Die Einschaltzeile enthält keine Minutenangabe: " + quoted(a.excerpt) + ".";
    case AnomalyKind::kImpossibleDate:
      return "Kein mögliches Datum: " + quoted(a.excerpt) + ".";
    case AnomalyKind::kStrayLine:
      if (a.excerpt.empty()) {
        return "Leerzeile, die zu keinem Eintrag gehört.";
      }
      return "Zeile, die zu keinem Eintrag gehört: " + quoted(a.excerpt) + ".";
    case AnomalyKind::kOnWithoutOff:
      return "Einschaltzeile ohne Ausschaltzeile davor: das Ende des Zeitraums davor ist "
             "unbekannt.";
    case AnomalyKind::kOffWithoutOn:
      return "Ausschaltzeile ohne Einschaltzeile danach.";
    case AnomalyKind::kNotSevenBit:
      return "Die Zeile enthält Bytes, die kein 7-Bit-Text sind: " + quoted(a.excerpt) + ".";
  }
  return {};
}

// The keys are plain ASCII with umlauts spelled out, so they don't depend on an encoding. Programs
// may match on them, so changing the wording of a message should leave its key alone.
std::string anomaly_key(AnomalyKind kind) {
  switch (kind) {
    case AnomalyKind::kNoHeader:
      return "keine_kopfzeile";
    case AnomalyKind::kHeaderInside:
      return "kopfzeile_mitten";
    case AnomalyKind::kClockWentBack:
      return "uhr_beim_start_falsch";
    case AnomalyKind::kEndBeforeStart:
      return "uhr_zurueckgestellt";
    case AnomalyKind::kOffNotAStamp:
      return "ausschaltzeile_ohne_zeit";
    case AnomalyKind::kOnNotAStamp:
      return "einschaltzeile_ohne_zeit";
    case AnomalyKind::kImpossibleDate:
      return "unmoegliches_datum";
    case AnomalyKind::kStrayLine:
      return "zeile_ohne_eintrag";
    case AnomalyKind::kOnWithoutOff:
      return "einschaltzeile_ohne_ausschaltzeile";
    case AnomalyKind::kOffWithoutOn:
      return "ausschaltzeile_ohne_einschaltzeile";
    case AnomalyKind::kNotSevenBit:
      return "kein_7bit_text";
  }
  return {};
}

}  // namespace netzwach::report
