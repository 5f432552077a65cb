#include "files/channel_mode.h"

namespace netzwach {

std::optional<ChannelMode> mode_of(const Text& mode) {
  if (mode.empty()) {
    return std::nullopt;
  }
  switch (mode.bytes().front()) {
    case 'R':
    case 'r':
      return ChannelMode::RandomAccess;
    case 'I':
    case 'i':
      return ChannelMode::Input;
    case 'O':
    case 'o':
      return ChannelMode::Output;
    case 'A':
    case 'a':
      return ChannelMode::Append;
    default:
      return std::nullopt;  // the binary mode "B" is never used here, so it is not built
  }
}

}  // namespace netzwach
