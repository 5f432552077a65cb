/*
 * Holds the protocol's file names and fixed line texts as compile-time constants, with no logic of
 * its own.
 */
#pragma once

#include <string_view>

namespace netzwach::protocol {

inline constexpr std::string_view kProtocolFileName = "NETZWACH.DAT";
inline constexpr std::string_view kTempFileName = "NETZWACH.TMP";
inline constexpr std::string_view kBackupFileName = "NETZWACH.BCK";
inline constexpr std::string_view kHeaderLine = "Protokolldatei NETZWACH.DAT";
// "An:" takes two blanks and "Aus:" one, so both prefixes fill five characters.
inline constexpr std::string_view kSwitchOnPrefix = "An:  ";
inline constexpr std::string_view kSwitchOffPrefix = "Aus: ";
inline constexpr std::string_view kErrorLineFirst = "Fehler: Temp-Datei war nicht vorhanden. ";
inline constexpr std::string_view kErrorLineSecond =
    "        Letzte Ausschaltzeit nicht feststellbar!";

}  // namespace netzwach::protocol
