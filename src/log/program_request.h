#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace netzwach {

/// What netzwach's command line asks for. The program's main job takes nothing from it; the
/// two requests are answered before any file, terminal or clock is touched, so that asking for
/// help records no start.
enum class Request { Run, Help, Version };

/// The request in `arguments` (those after the program name); every other argument is ignored.
Request request_of(const std::vector<std::string>& arguments);

/// The text, in UTF-8, that answers `request` (Help or Version); `package_version` is the
/// version of the package.
std::string answer_to(Request request, std::string_view package_version);

/// Written to standard error, in UTF-8, when another Netzwach holds the current directory.
inline constexpr std::string_view kAlreadyRunning =
    "Netzwach läuft in diesem Verzeichnis bereits.\n";
inline constexpr int kAlreadyRunningExitCode = 99;

}  // namespace netzwach
