#pragma once

#include <cstdint>
#include <optional>

#include "services/text.h"

namespace netzwach {

/// The four ways a channel can be open.
enum class ChannelMode : uint8_t { RandomAccess, Input, Output, Append };

/// The mode the first letter of `mode` names, in either case; nothing for an empty text or a
/// letter that names no mode.
std::optional<ChannelMode> mode_of(const Text& mode);

/// Whether bytes written on a channel of `mode` go to its file.
inline bool writes_to_file(ChannelMode mode) {
  return mode == ChannelMode::Output || mode == ChannelMode::Append;
}

}  // namespace netzwach
