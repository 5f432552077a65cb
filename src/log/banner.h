#pragma once

#include "services/text.h"

namespace netzwach {

/// The version the notice line names.
inline constexpr std::string_view kVersion = "1.0";

/// The project's own web page, named on the reference line.
inline constexpr std::string_view kProjectAddress = "https://netzwach.example.org";

Text title_line();
/// The maker's notice, then "Version ", `version` and the release date.
Text notice_line(const Text& version);
Text reference_line();

}  // namespace netzwach
