#pragma once

#include "platform/std_handles.h"

namespace netzwach::posix {

/// Writes all of `bytes` to `descriptor`, retrying interrupted and short writes; a failure
/// drops the rest, as screen output cannot fail.
void write_or_drop(int descriptor, std::string_view bytes);

/// File descriptors 0 and 1; a handle that is no terminal counts as redirected.
class PosixStdHandles final : public platform::StdHandles {
 public:
  bool output_redirected() override;
  bool input_redirected() override;
  void write_output(std::string_view bytes) override;
};

}  // namespace netzwach::posix
