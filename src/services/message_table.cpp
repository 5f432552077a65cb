#include "services/message_table.h"

#include <array>
#include <cstdint>

namespace netzwach {
namespace {

struct Entry {
  MessageNumber number;
  std::string_view text;
};

// Code page 437 bytes, written as octal escapes so that no letter after them is taken for a
// digit: \204 is ä, \224 ö, \201 ü, \232 Ü, \341 ß.
constexpr std::array kTable{
    Entry{0x1005, "Unzul\204ssiger Funktionsaufruf"},
    Entry{0x1007, "Speicherkapazit\204t reicht nicht aus"},
    Entry{0x100E, "Platz f\201r Zeichenkette nicht ausreichend"},
    Entry{0x1018, "Laufzeitfehler am Ger\204t"},
    Entry{0x1019, "Ger\204tefehler"},
    Entry{0x101B, "Papier zu Ende"},
    Entry{0x1034, "Falscher Dateiname oder Dateinummer"},
    Entry{0x1035, "Datei nicht gefunden"},
    Entry{0x1036, "Falscher Dateimodus"},
    Entry{0x1037, "Datei bereits ge\224ffnet"},
    Entry{0x1039, "Ger\204te-E/A-Fehler"},
    Entry{0x103D, "Diskette/Festplatte voll"},
    Entry{0x103E, "Eingabe nach Dateiende"},
    Entry{0x103F, "Falsche Datensatznummer"},
    Entry{0x1040, "Unzul\204ssiger Dateiname"},
    Entry{0x1043, "Zu viele Dateien"},
    Entry{0x1044, "Ger\204t nicht verf\201gbar"},
    Entry{0x1046, "Zugriff nicht gestattet"},
    Entry{0x1047, "Diskette nicht bereit"},
    Entry{0x1048, "Datentr\204gerfehler"},
    Entry{0x104B, "Pfad-/Datei-Zugriffsfehler"},
    Entry{0x104C, "Pfad nicht gefunden"},
    Entry{0x10FF, "Fehler kann nicht ausgegeben werden"},
    Entry{0x8007, "Beliebige Taste zum Fortsetzen dr\201cken"},
    Entry{0x8008, " in "},
    Entry{0x800A, "Zeile "},
    Entry{0x800B, "Modul "},
    Entry{0x800C, " an Adresse "},
    Entry{0x800D, "*Unterbrochen*"},
    Entry{0x9007, "Au\341erhalb des Stapelbereichs"},
    Entry{0x9400, "Keine Zeilennummer in "},
    Entry{0x9800, "DOS 2.10 oder h\224here Version erforderlich"},
    Entry{0x9802, "Speicherkapazit\204t reicht nicht aus"},
    Entry{0x9803, "DOS-Speicherbereich Fehler"},
    Entry{0x9804, "Far Heap besch\204digt"},
    Entry{0x9A00, "R6000\r\n- Stapel\201berlauf\r\n"},
    Entry{0x9A02, "R6002\r\n- Gleitkomma nicht geladen\r\n"},
    Entry{0x9AFF, "\r\nLaufzeitfehler "},
};

MessageNumber table_number(MessageNumber number) {
  return number <= 0xFF ? static_cast<MessageNumber>(0x1000 + number) : number;
}

}  // namespace

std::string_view message_text(MessageNumber number) {
  const MessageNumber wanted = table_number(number);
  std::string_view no_entry;
  for (const Entry& entry : kTable) {
    if (entry.number == wanted) {
      return entry.text;
    }
    if (entry.number == message::kNoEntry) {
      no_entry = entry.text;
    }
  }
  return no_entry;
}

}  // namespace netzwach
