#include "platform/utf8_characters.h"

#include <algorithm>

namespace netzwach::platform {
namespace {

std::size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0) {
    return 4;
  }
  if (lead >= 0xE0) {
    return 3;
  }
  return lead >= 0xC0 ? 2 : 1;
}

}  // namespace

void encode_characters(std::string_view utf8, std::string& out,
                       const std::function<void(std::string_view, std::string&)>& convert) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    std::size_t plain = at;
    while (plain < utf8.size() && static_cast<unsigned char>(utf8[plain]) < 0x80) {
      ++plain;
    }
    out.append(utf8, at, plain - at);
    if (plain == utf8.size()) {
      break;
    }
    const std::size_t length =
        std::min(sequence_length(static_cast<unsigned char>(utf8[plain])), utf8.size() - plain);
    convert(utf8.substr(plain, length), out);
    at = plain + length;
  }
}

}  // namespace netzwach::platform
