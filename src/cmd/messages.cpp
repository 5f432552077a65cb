/*
 * Builds the German texts for failures of names, files and copies. reason_of words a file error,
 * message_with_reason joins that wording to what was tried and on which name, and
 * copy_failure_message picks the phrase and the name by the step that failed. The functions only
 * return text and keep no state; printing and line ends are the caller's business.
 */
#include "cmd/messages.h"

namespace netzwach::cmd {

using platform::FileError;

std::string_view reason_of(FileError error) {
  switch (error) {
    case FileError::NotFound:
      return "nicht gefunden";
    case FileError::NotDirectory:
      return "Pfad nicht gefunden";
    case FileError::Exists:
      return "Datei existiert bereits";
    case FileError::AccessDenied:
      return "Zugriff verweigert";
    case FileError::IsDirectory:
      return "ist ein Verzeichnis";
    case FileError::ReadOnly:
      return "Datentr\u00e4ger ist schreibgesch\u00fctzt";
    case FileError::NoSpace:
      return "Datentr\u00e4ger ist voll";
    case FileError::TooLarge:
      return "Datei zu gro\u00df";
    case FileError::NameTooLong:
      return "Name zu lang";
    case FileError::DeviceIo:
      return "Ein-/Ausgabefehler des Ger\u00e4ts";
    case FileError::NoDevice:
      return "Ger\u00e4t nicht vorhanden";
    case FileError::NoMedium:
      return "kein Datentr\u00e4ger im Laufwerk";
    case FileError::WrongMedium:
      return "unbekannter Datentr\u00e4ger";
    case FileError::TooManyOpen:
      return "zu viele offene Dateien";
    case FileError::Loop:
      return "symbolische Verkn\u00fcpfung nicht erlaubt";
    case FileError::Locked:
      return "Datei ist gesperrt";
    case FileError::BadPosition:
      return "ung\u00fcltige Position";
    case FileError::NoMemory:
      return "Speicher reicht nicht aus";
    case FileError::NotRegularFile:
      return "keine gew\u00f6hnliche Datei";
    // Both share the general wording after the switch, as does a value that no case names.
    case FileError::None:
    case FileError::Other:
      break;
  }
  return "unbekannter Fehler";
}

std::string message_with_reason(std::string_view what, std::string_view name, FileError error) {
  std::string text(what);
  text += " - ";
  text += name;
  text += ": ";
  text += reason_of(error);
  return text;
}

// Drive faults name only the drive, taken from `resolved`, while an ambiguous name is repeated as
// the caller passed it. Without a fault the text is empty, so callers test the fault first.
std::string name_fault_message(const MatchedName& resolved, std::string_view name) {
  switch (resolved.fault) {
    case NameFault::UnknownDrive:
      return "Ung\u00fcltige Laufwerksangabe - " + resolved.drive;
    case NameFault::DriveNotReady:
      return "Laufwerk nicht bereit - " + resolved.drive;
    case NameFault::Ambiguous:
      return "Name nicht eindeutig, mehrere Dateien unterscheiden sich nur in "
             "Gro\u00df-/Kleinschreibung - " +
             std::string(name);
    case NameFault::None:
      break;
  }
  return {};
}

// The step decides whose name appears: the source's for opening and reading, the target's for the
// rest. The temporary file is never mentioned, since the user did not name it.
std::string copy_failure_message(const CopyResult& result, std::string_view source,
                                 std::string_view target) {
  const auto with_reason = [&](std::string_view what, std::string_view name) {
    return message_with_reason(what, name, result.error);
  };
  switch (result.step) {
    case CopyStep::Done:
      return {};
    case CopyStep::OpenSource:
      // The general wording would say "nicht gefunden" after the name; this gives the same text as
      // a source found missing before the copy began.
      if (result.error == FileError::NotFound) {
        return "Datei nicht gefunden - " + std::string(source);
      }
      return with_reason("Datei kann nicht gelesen werden", source);
    case CopyStep::ReadSource:
      return with_reason("Lesefehler", source);
    case CopyStep::CreateTemporary:
      // The temporary file is created new, so "not found" cannot mean the file itself; it is the
      // directory on the way to it that is missing.
      if (result.error == FileError::NotFound || result.error == FileError::NotDirectory) {
        return "Pfad nicht gefunden - " + std::string(target);
      }
      return with_reason("Datei kann nicht angelegt werden", target);
    // Data accepted by a write may fail to reach the disk only at the sync or the close, so all
    // three steps count as a write error on the target.
    case CopyStep::WriteTemporary:
    case CopyStep::SyncTemporary:
    case CopyStep::CloseTemporary:
      return with_reason("Schreibfehler", target);
    case CopyStep::Replace:
      return with_reason("Ziel kann nicht ersetzt werden", target);
    // By this step the rename has succeeded and the target is already the new file; what failed is
    // making its directory durable, hence a wording of its own.
    case CopyStep::SyncDirectory:
      return with_reason("Kopie nicht gesichert, Verzeichnis nicht geschrieben", target);
  }
  return {};
}

}  // namespace netzwach::cmd
