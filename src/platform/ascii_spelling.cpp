#include "platform/ascii_spelling.h"

namespace netzwach::platform {

std::string_view ascii_spelling(char32_t character) {
  switch (character) {
    case U'ä':
      return "ae";
    case U'ö':
      return "oe";
    case U'ü':
      return "ue";
    case U'Ä':
      return "Ae";
    case U'Ö':
      return "Oe";
    case U'Ü':
      return "Ue";
    case U'ß':
      return "ss";
    default:
      return {};
  }
}

}  // namespace netzwach::platform
