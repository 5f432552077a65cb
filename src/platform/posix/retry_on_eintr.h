#pragma once

#include <cerrno>

namespace netzwach::posix {

/// Makes `call` (a system call that returns a negative value and sets errno on failure) again
/// for as long as a caught signal interrupts it, and returns its last result. A caught signal
/// only sets a request that the next step check takes, so nothing is lost by the retry.
template <typename Call>
auto retry_on_eintr(Call&& call) {
  for (;;) {
    auto result = call();
    if (!(result < 0 && errno == EINTR)) {
      return result;
    }
  }
}

}  // namespace netzwach::posix
