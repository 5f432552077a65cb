#pragma once

#include <string>

namespace netzwach {

/// Appends the last two decimal digits of `value`, a leading zero included: the fields of
/// the clock texts and of every stamp built from them.
inline void append_two_digits(std::string& out, unsigned value) {
  out.push_back(static_cast<char>('0' + value / 10 % 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace netzwach
