#include "platform/posix/crash_guard.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <exception>

namespace netzwach::posix::crash_guard {
namespace {

// Handlers can reach only what is global; the guard keeps just the terminal and its mode.
int g_fd = -1;
termios g_saved{};

constexpr std::array kFatalSignals{SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,    SIGABRT,
                                   SIGQUIT, SIGTRAP, SIGSYS,  SIGXCPU,   SIGUSR1,
                                   SIGUSR2, SIGALRM, SIGPROF, SIGVTALRM, SIGSTKFLT};
std::array<struct sigaction, kFatalSignals.size()> g_previous{};

void on_fatal_signal(int signal_number, siginfo_t* info, void* /*context*/) {
  restore_terminal();
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] == signal_number) {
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

void restore_terminal() {
  if (g_fd < 0) {
    return;
  }
  // Save cursor, whole screen as scrolling region, restore cursor.
  static constexpr char kResetRegion[] = "\0337\033[r\0338";
  [[maybe_unused]] const ssize_t written = write(g_fd, kResetRegion, sizeof kResetRegion - 1);
  tcsetattr(g_fd, TCSANOW, &g_saved);
}

void arm(int fd, const termios& saved) {
  g_fd = fd;
  g_saved = saved;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_SIGINFO);
    sigaction(kFatalSignals[i], &action, &g_previous[i]);
  }
  std::set_terminate([] {
    restore_terminal();
    std::abort();
  });
}

}  // namespace netzwach::posix::crash_guard
