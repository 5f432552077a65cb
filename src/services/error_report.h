#pragma once

#include <string>

#include "services/code_location.h"
#include "services/run_time_error.h"

namespace netzwach {

/// The module name every report shows.
inline constexpr std::string_view kModuleName = "NETZWACH";

/// The bytes of the report for message `number` failing at `where`: CR LF, the message,
/// the location where the number calls for one, CR LF.
std::string error_report(MessageNumber number, CodeLocation where);

}  // namespace netzwach
