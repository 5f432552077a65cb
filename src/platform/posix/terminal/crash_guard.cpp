#include "platform/posix/terminal/crash_guard.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <exception>

#include "platform/posix/terminal/terminal_restore.h"

namespace netzwach::posix::crash_guard {
namespace {

// SIGINT, SIGTERM and SIGHUP are the keyboard's once it is taken over; until then they end
// the program as they would any other, with the terminal put back.
constexpr std::array kGuardedSignals{SIGSEGV, SIGBUS,    SIGFPE,    SIGILL,  SIGABRT, SIGQUIT,
                                     SIGTRAP, SIGSYS,    SIGXCPU,   SIGUSR1, SIGUSR2, SIGALRM,
                                     SIGPROF, SIGVTALRM, SIGSTKFLT, SIGINT,  SIGTERM, SIGHUP};
std::array<struct sigaction, kGuardedSignals.size()> g_previous{};

void on_fatal_signal(int signal_number, siginfo_t* info, void* /*context*/) {
  terminal_restore::restore();
  for (std::size_t i = 0; i < kGuardedSignals.size(); ++i) {
    if (kGuardedSignals[i] == signal_number) {
      sigaction(signal_number, &g_previous[i], nullptr);
    }
  }
  // A fault of the program's own comes back when the handler returns and then meets the
  // previous handler with its own address. Any other signal, a fault's sent with kill
  // included, does not come back: it has to be sent again.
  const bool fault = signal_number == SIGSEGV || signal_number == SIGBUS ||
                     signal_number == SIGFPE || signal_number == SIGILL;
  const bool sent = info == nullptr || info->si_code <= 0;
  if (!fault || sent) {
    raise(signal_number);
  }
}

}  // namespace

void arm() {
  for (std::size_t i = 0; i < kGuardedSignals.size(); ++i) {
    sigaction(kGuardedSignals[i], nullptr, &g_previous[i]);
    if (g_previous[i].sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_SIGINFO);
    sigaction(kGuardedSignals[i], &action, nullptr);
  }
  std::set_terminate([] {
    terminal_restore::restore();
    std::abort();
  });
}

}  // namespace netzwach::posix::crash_guard
