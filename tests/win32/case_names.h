#pragma once

#include <string>

namespace netzwach::win32::testing {

/// Names the cases of a table by the `name` each carries.
struct ByName {
  template <typename ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return info.param.name;
  }
};

}  // namespace netzwach::win32::testing
