#pragma once

#include <string>
#include <string_view>

#include "platform/output_streams.h"

namespace netzwach::testing {

/// What a program wrote to standard output and standard error.
class StringStreams final : public platform::OutputStreams {
 public:
  bool write_output(std::string_view bytes) override {
    out.append(bytes);
    return true;
  }
  bool write_error(std::string_view bytes) override {
    err.append(bytes);
    return true;
  }

  std::string out;
  std::string err;
};

}  // namespace netzwach::testing
