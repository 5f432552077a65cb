#pragma once

#include <string_view>

/// The names and the fixed lines of the protocol file, the temp file and the backup file.
namespace netzwach::protocol {

inline constexpr std::string_view kProtocolFileName = "NETZWACH.DAT";
inline constexpr std::string_view kTempFileName = "NETZWACH.TMP";
inline constexpr std::string_view kBackupFileName = "NETZWACH.BCK";

/// The first line of a first-start record.
inline constexpr std::string_view kHeaderLine = "Protokolldatei NETZWACH.DAT";
/// Both prefixes are five characters wide, so the stamps behind them line up.
inline constexpr std::string_view kSwitchOnPrefix = "An:  ";
inline constexpr std::string_view kSwitchOffPrefix = "Aus: ";

/// The error line is written by two statements, the first without a line end; joined they
/// make one line of 88 characters.
inline constexpr std::string_view kErrorLineFirst = "Fehler: Temp-Datei war nicht vorhanden. ";
inline constexpr std::string_view kErrorLineSecond =
    "        Letzte Ausschaltzeit nicht feststellbar!";

static_assert(kSwitchOnPrefix.size() == kSwitchOffPrefix.size());
static_assert(kErrorLineFirst.size() + kErrorLineSecond.size() == 88);

}  // namespace netzwach::protocol
