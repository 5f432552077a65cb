#pragma once

#include <string>
#include <vector>

#include "report/file_report.h"
#include "report/output.h"
#include "report/room.h"

namespace netzwach::report {

/// An SVG drawing of the room: for each day shown, a row per machine with its periods' bars,
/// and on the rows of the machines in a common switch-off its minutes marked. Every text in it
/// is escaped. Written a day at a time, as a room of many years is a large drawing.
void write_room_timeline(const Room& room, const std::vector<const FileReport*>& files,
                         Output& out);

}  // namespace netzwach::report
