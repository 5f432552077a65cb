/*
 * Reads the controlling terminal without blocking and feeds the bytes to one parser, which
 * separates keys from cursor reports. Both the plain read and the wait for a report go through
 * read_available, so keys that arrive during the wait are set aside in order and handed over later
 * by take_kept.
 */
#include "platform/posix/terminal/terminal_input.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/posix/retry_on_eintr.h"

namespace netzwach::posix {
namespace {

Millis monotonic_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<Millis>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

int open_keyboard() {
  // O_NONBLOCK lets read_available loop until EAGAIN instead of hanging once the input is used up.
  return open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
}

}  // namespace

TerminalInput::TerminalInput() : fd_(open_keyboard()), alive_(fd_ >= 0) {}

TerminalInput::~TerminalInput() {
  if (fd_ >= 0) {
    close(fd_);
  }
}

ParsedInput TerminalInput::read_available() {
  ParsedInput all;
  char buffer[256];
  while (alive_) {
    const ssize_t count = retry_on_eintr([&] { return read(fd_, buffer, sizeof buffer); });
    if (count > 0) {
      ParsedInput parsed =
          parser_.feed(std::string_view(buffer, static_cast<std::size_t>(count)), monotonic_ms());
      all.keys.insert(all.keys.end(), parsed.keys.begin(), parsed.keys.end());
      // When several reports arrive in one go, the last one wins.
      if (parsed.report) {
        all.report = parsed.report;
      }
      continue;
    }
    if (count == 0 || errno != EAGAIN) {
      alive_ = false;  // the terminal has gone; stop watching it
    }
    break;
  }
  return all;
}

std::optional<CursorReport> TerminalInput::await_report(int timeout_ms) {
  parser_.expect_report(monotonic_ms());
  std::optional<CursorReport> report;
  const Millis give_up = monotonic_ms() + timeout_ms;
  while (!report && alive_) {
    // Worked out anew on each pass, so keys and interrupted polls do not lengthen the wait: of 200
    // ms, a key after 150 leaves 50.
    const Millis left = give_up - monotonic_ms();
    if (left <= 0) {
      break;
    }
    pollfd keyboard{fd_, POLLIN, 0};
    const int ready = poll(&keyboard, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      break;
    }
    ParsedInput parsed = read_available();
    kept_.insert(kept_.end(), parsed.keys.begin(), parsed.keys.end());
    report = parsed.report;
  }
  if (!report) {
    parser_.give_up(monotonic_ms());
  }
  return report;
}

std::vector<platform::Key> TerminalInput::take_kept() {
  std::vector<platform::Key> keys;
  // The swap leaves kept_ empty, so each key is handed out once.
  keys.swap(kept_);
  return keys;
}

}  // namespace netzwach::posix
