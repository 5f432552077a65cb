#pragma once

#include <string_view>
#include <vector>

#include "report/file_report.h"
#include "report/output.h"
#include "report/room.h"

namespace netzwach::report {

/// The page's section on the room, for a page over several files: the room's timeline, its
/// machines and a table of their common switch-offs.
void write_room_html(const Room& room, const std::vector<const FileReport*>& files, Output& out);

/// The style of that section, which only pages over several files carry.
std::string_view room_style();

}  // namespace netzwach::report
