#pragma once

#include "platform/output_streams.h"

namespace netzwach::posix {

/// Descriptors 1 and 2 of the process. A closed pipe gives a failed write, not a signal, once
/// SIGPIPE is ignored (the caller's main does so).
class PosixOutputStreams final : public platform::OutputStreams {
 public:
  bool write_output(std::string_view bytes) override;
  bool write_error(std::string_view bytes) override;
};

}  // namespace netzwach::posix
