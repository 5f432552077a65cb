#pragma once

#include <functional>

#include "services/run_time_error.h"

namespace netzwach::testing {

/// The message number that `action` raises, 0 (no message has it) when it raises none.
inline MessageNumber raised_by(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunTimeError& failure) {
    return failure.message;
  }
  return 0;
}

}  // namespace netzwach::testing
