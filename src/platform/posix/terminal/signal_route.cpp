/*
 * Turns signals into work for the main loop. Each handler hands a key to the sink or sets a flag,
 * then writes one byte into a non-blocking pipe whose read end a poll can watch. Break and finish
 * requests are read back from that pipe by drain, while continue and resize travel as flags that
 * are taken once. The handlers put errno back, since they can land between a failed call and the
 * look at its errno.
 */
#include "platform/posix/terminal/signal_route.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/posix/terminal/terminal_restore.h"

namespace netzwach::posix::signal_route {
namespace {

std::atomic<platform::KeySink*> g_sink{nullptr};
// Read end, then write end; both stay -1 until ensure_pipe succeeds.
int g_pipe[2] = {-1, -1};
std::atomic<bool> g_continued{false};
std::atomic<bool> g_resized{false};
struct sigaction g_interrupt_before {};
struct sigaction g_quit_before {};
// Whether SIGHUP was ignored when the program started (nohup): looked at once, before the
// program first sets it, as later looks would find what the program set.
enum class HangUp { Unknown, Routed, Ignored };
HangUp g_hang_up = HangUp::Unknown;

constexpr char kBreakByte = 'B';
constexpr char kFinishByte = 'F';
// Matches neither request in drain, so it only wakes the poll and sets `any`.
constexpr char kTerminalByte = 'T';

// With the pipe full the write fails at once instead of blocking the handler, and the bytes
// already there still wake the poll.
void wake(char byte) {
  if (g_pipe[1] >= 0) {
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
  }
}

void on_signal(int signal_number) {
  const int saved_errno = errno;
  const bool is_break = signal_number == SIGINT;
  if (platform::KeySink* sink = g_sink.load()) {
    sink->on_key(is_break ? platform::Key::Break : platform::Key::Finish);
  }
  wake(is_break ? kBreakByte : kFinishByte);
  errno = saved_errno;
}

void on_stop(int /*signal_number*/) {
  const int saved_errno = errno;
  terminal_restore::restore();
  // Stop as the default action would; the handler goes on here when the program is continued.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction mine {};
  sigaction(SIGTSTP, &stop, &mine);
  sigset_t just_stop;
  sigemptyset(&just_stop);
  sigaddset(&just_stop, SIGTSTP);
  // SIGTSTP is blocked while its own handler runs, so this only leaves it pending. The stop
  // happens when the next line unblocks it, and execution goes on there after SIGCONT.
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &just_stop, nullptr);
  // Blocked again, so that another SIGTSTP waits until this handler is back in place.
  sigprocmask(SIG_BLOCK, &just_stop, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
  // An orphaned process group is not stopped at all; the terminal is set up again either way.
  g_continued.store(true);
  wake(kTerminalByte);
  errno = saved_errno;
}

void on_terminal_change(int signal_number) {
  const int saved_errno = errno;
  (signal_number == SIGCONT ? g_continued : g_resized).store(true);
  wake(kTerminalByte);
  errno = saved_errno;
}

// Does nothing once the pipe exists. After a failure both ends are -1, which wake skips and poll
// ignores.
void ensure_pipe() {
  if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
  }
}

bool hang_up_ignored_at_start() {
  if (g_hang_up == HangUp::Unknown) {
    struct sigaction found {};
    const bool ignored = sigaction(SIGHUP, nullptr, &found) == 0 && found.sa_handler == SIG_IGN;
    g_hang_up = ignored ? HangUp::Ignored : HangUp::Routed;
  }
  return g_hang_up == HangUp::Ignored;
}

void set_action(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking call should end so that the request is looked at.
  action.sa_flags = 0;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void watch_terminal() {
  ensure_pipe();
  set_action(SIGTSTP, on_stop);
  set_action(SIGCONT, on_terminal_change);
  set_action(SIGWINCH, on_terminal_change);
}

void install(platform::KeySink& sink) {
  ensure_pipe();
  // Stored before the handlers are set, so the first signal already finds its sink;
  // restore_defaults goes the other way round.
  g_sink.store(&sink);
  for (int signal_number : {SIGINT, SIGTERM}) {
    set_action(signal_number, on_signal);
  }
  set_action(SIGHUP, hang_up_ignored_at_start() ? SIG_IGN : on_signal);
}

void ignore_interrupts() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // The earlier actions are kept in one slot each, so calls must pair with restore_interrupts: a
  // second call in a row would save "ignored" as the earlier action.
  sigaction(SIGINT, &ignore, &g_interrupt_before);
  sigaction(SIGQUIT, &ignore, &g_quit_before);
}

void restore_interrupts() {
  sigaction(SIGINT, &g_interrupt_before, nullptr);
  sigaction(SIGQUIT, &g_quit_before, nullptr);
}

void restore_defaults() {
  for (int signal_number : {SIGINT, SIGTERM}) {
    set_action(signal_number, SIG_DFL);
  }
  set_action(SIGHUP, hang_up_ignored_at_start() ? SIG_IGN : SIG_DFL);
  g_sink.store(nullptr);
}

int wake_fd() {
  ensure_pipe();
  return g_pipe[0];
}

Drained drain() {
  Drained drained;
  char buffer[64];
  // Reads until the empty pipe gives EAGAIN: 70 waiting bytes come as 64, then 6, then the failing
  // read ends the loop.
  for (;;) {
    const ssize_t count = read(wake_fd(), buffer, sizeof buffer);
    if (count <= 0) {
      break;
    }
    drained.any = true;
    for (ssize_t i = 0; i < count; ++i) {
      drained.break_request |= buffer[i] == kBreakByte;
      drained.finish_request |= buffer[i] == kFinishByte;
    }
  }
  return drained;
}

bool take_continued() {
  // Reading and clearing are one step, so a signal that lands in between is not lost.
  return g_continued.exchange(false);
}

bool take_resized() {
  return g_resized.exchange(false);
}

}  // namespace netzwach::posix::signal_route
