#pragma once

#include <vector>

#include "report/file_report.h"
#include "report/output.h"
#include "report/room.h"

namespace netzwach::report {

/// The keys that the JSON report over several files adds at its end, each led by a comma:
/// "gemeinsam_ab", "gemeinsame_ausschaltungen" (first and last minute, the machines by their
/// "datei", and the others as they were) and "allein_ausgeschaltet".
void write_room_json(const Room& room, const std::vector<const FileReport*>& files, Output& out);

}  // namespace netzwach::report
