#pragma once

#include <string_view>

#include "services/run_time_error.h"

namespace netzwach {

/// The text of message `number` in code page 437 bytes. A bare error number n is looked up
/// as 0x1000 + n; a number without an entry gives the text of 0x10FF.
std::string_view message_text(MessageNumber number);

}  // namespace netzwach
