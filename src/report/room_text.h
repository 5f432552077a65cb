#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "report/file_report.h"
#include "report/output.h"
#include "report/room.h"

namespace netzwach::report {

/// The machines' numbers in the report, from 1: "1–3, 5"; "-" for none.
std::string machine_numbers(const std::vector<std::size_t>& places);

/// "17:30–17:32", or "17:31" for one minute.
std::string common_span(const CommonSwitchOff& common);

/// What a common switch-off is and what the protocol can know of it, for text and page alike.
std::string room_explanation(int together);

/// The end of the text report over several files: its machines and a short table of their
/// common switch-offs.
void write_room_text(const Room& room, const std::vector<const FileReport*>& files, Output& out);

}  // namespace netzwach::report
