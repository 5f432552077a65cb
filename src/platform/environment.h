#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netzwach::platform {

/// The value of the first entry `NAME=value` whose name is exactly `name`, if any.
std::optional<std::string> environment_value(const std::vector<std::string>& environment,
                                             std::string_view name);

}  // namespace netzwach::platform
