#pragma once

#include <string>
#include <vector>

namespace netzwach::report {

/// The whole program behind main: arguments without the program name; returns the exit code.
/// Expects setlocale(LC_ALL, "") to have run.
int run_report(const std::vector<std::string>& arguments);

}  // namespace netzwach::report
