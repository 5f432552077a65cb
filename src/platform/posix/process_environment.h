#pragma once

#include <string>
#include <vector>

namespace netzwach::posix {

/// The entries of the process's environment, in order, as NAME=value.
std::vector<std::string> process_environment();

}  // namespace netzwach::posix
