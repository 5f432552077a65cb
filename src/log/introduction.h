#pragma once

#include <array>
#include <string_view>

namespace netzwach {

/// What a first start explains on the screen, word for word as the program has always
/// shown it (it speaks of DOS; the README tells the Linux counterpart).
inline constexpr std::array<std::string_view, 13> kIntroduction = {
    "Sie haben das Programm das erste Mal gestartet. Die Bedienung ist",
    "Sie brauchen einen DOS Rechner ohne Windows. Sie fuegen der",
    "AUTOEXEC.BAT den Befehl C:\\NETZWACH.EXE am Ende hinzu.",
    "Das Programm NETZWACH.EXE muss im Basisverzeichnis von C liegen",
    "Die Datei NETZWACH wird im selben Pfad wie NETZWACH.EXE erzeugt.",
    "Nun wird jede Minute in NETZWACH.TMP die akt. Zeit geschrieben.",
    "Nach dem Anschalten wird anhand dieser Datei die letzte Uhrzeit",
    "bestimmt und in NETZWACH.DAT gespeichert.",
    "Eine Kopie der aktuellen NETZWACH.DAT wird auch auf",
    "das Diskettenlaufwerk A: gespeichert (Diskette muss drinnen sein).",
    "Diese Datei kann so auch zur Arbeitszeiterfassung",
    "benutzt werden, wenn der Rechner an einer Stromleitung",
    "haengt, die bei Arbeitsbeginn an und am Ende ausgeschaltet wird.",
};

}  // namespace netzwach
