#pragma once

#include <string_view>

namespace netzwach::platform {

/// How German writes a letter where it has no umlauts: "ae" for "ä", "Ue" for "Ü", "ss" for
/// "ß"; empty for any other character.
std::string_view ascii_spelling(char32_t character);

}  // namespace netzwach::platform
