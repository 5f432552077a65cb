#pragma once

#include <string>
#include <string_view>

#include "report/minute_stamp.h"

/// The values that the JSON report writes in more than one place.
namespace netzwach::report {

/// `text` as a JSON string: quoted, and escaped inside.
std::string json_string(std::string_view text);

/// Appends a minute as a JSON string, "2005-01-10T07:58".
void append_json_minute(std::string& out, const LocalMinute& minute);

}  // namespace netzwach::report
