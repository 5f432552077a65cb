/*
 * Turns signals into keys: on_signal() gives the sink Break for SIGINT and Finish for the other
 * signals routed to it, then writes a byte to a pipe so that a poll on wake_fd() returns.
 * install() stores the sink before it sets the handlers, and restore_defaults() clears it after
 * they are off. drain() empties the pipe and reports its last byte.
 */
#include "platform/posix/signal_route.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace netzwach::posix::signal_route {
namespace {

std::atomic<platform::KeySink*> g_sink{nullptr};
int g_pipe[2] = {-1, -1};
// Whether SIGHUP was ignored when the program started (nohup): looked at once, before the
// program first sets it, as later looks would find what the program set.
enum class HangUp { Unknown, Routed, Ignored };
HangUp g_hang_up = HangUp::Unknown;

constexpr char kBreakByte = 'B';
constexpr char kFinishByte = 'F';

void on_signal(int signal_number) {
  // The interrupted code may be about to read errno, which write can change.
  const int saved_errno = errno;
  const bool is_break = signal_number == SIGINT;
  if (platform::KeySink* sink = g_sink.load()) {
    sink->on_key(is_break ? platform::Key::Break : platform::Key::Finish);
  }
  if (g_pipe[1] >= 0) {
    const char byte = is_break ? kBreakByte : kFinishByte;
    // A byte that does not fit in a full pipe may be lost, as the pipe is readable already and the
    // poll wakes.
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

void ensure_pipe() {
  // After a failure both ends stay -1, so the next call tries again.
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

void install(platform::KeySink& sink) {
  ensure_pipe();
  g_sink.store(&sink);
  for (int signal_number : {SIGINT, SIGTERM}) {
    set_action(signal_number, on_signal);
  }
  set_action(SIGHUP, hang_up_ignored_at_start() ? SIG_IGN : on_signal);
  set_action(SIGQUIT, SIG_DFL);
}

void ignore_interrupts() {
  set_action(SIGINT, SIG_IGN);
  set_action(SIGQUIT, SIG_IGN);
}

void restore_defaults() {
  for (int signal_number : {SIGINT, SIGTERM, SIGQUIT}) {
    set_action(signal_number, SIG_DFL);
  }
  set_action(SIGHUP, hang_up_ignored_at_start() ? SIG_IGN : SIG_DFL);
  g_sink.store(nullptr);
}

int wake_fd() {
  ensure_pipe();
  return g_pipe[0];
}

bool drain(platform::Key& last) {
  bool any = false;
  char buffer[64];
  for (;;) {
    const ssize_t count = read(wake_fd(), buffer, sizeof buffer);
    if (count <= 0) {
      break;
    }
    any = true;
    // The last byte of the last piece decides: "BF" gives Finish, "FB" gives Break.
    last = buffer[count - 1] == kBreakByte ? platform::Key::Break : platform::Key::Finish;
  }
  return any;
}

}  // namespace netzwach::posix::signal_route
