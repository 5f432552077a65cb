#include "platform/posix/posix_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/posix/crash_guard.h"
#include "platform/posix/signal_route.h"
#include "platform/posix/terminal_input.h"

namespace netzwach::posix {
namespace {

using platform::CellPosition;
using platform::Key;
using platform::Wake;

// How long a terminal may take to answer a cursor position request.
constexpr int kCursorReportTimeoutMs = 400;
// Without a timerfd the wait is a poll timeout, capped so that a set clock is seen soon.
constexpr int64_t kPollCapMs = 1000;
constexpr int64_t kNanosPerMs = 1'000'000;

int64_t monotonic_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / kNanosPerMs;
}

int64_t realtime_ns() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

PosixTerminal::PosixTerminal() {
  keyboard_fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  keyboard_alive_ = keyboard_fd_ >= 0;
  display_is_stdout_ = isatty(STDOUT_FILENO) == 1;
  display_fd_ = display_is_stdout_ ? STDOUT_FILENO : keyboard_fd_;
  if (keyboard_alive_ && tcgetattr(keyboard_fd_, &saved_mode_) == 0) {
    have_saved_mode_ = true;
    crash_guard::arm(keyboard_fd_, saved_mode_);
  }
  strings_ = load_terminal_strings(display_fd_ >= 0 ? display_fd_ : STDOUT_FILENO);
  glyphs_ = make_cp437_glyphs();
  timer_fd_ = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
}

PosixTerminal::~PosixTerminal() {
  stop();
  reset_window();
  flush();
  if (timer_fd_ >= 0) {
    close(timer_fd_);
  }
  if (keyboard_fd_ >= 0) {
    close(keyboard_fd_);
  }
}

// ---- display ----

platform::ScreenSize PosixTerminal::size() {
  winsize window{};
  const int fd = display_fd_ >= 0 ? display_fd_ : keyboard_fd_;
  if (fd >= 0 && ioctl(fd, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 && window.ws_row > 0) {
    size_.columns = static_cast<uint8_t>(std::min<unsigned>(window.ws_col, 255));
    size_.rows = static_cast<uint8_t>(std::min<unsigned>(window.ws_row, 255));
  } else {
    size_ = {};
  }
  return size_;
}

std::optional<CellPosition> PosixTerminal::cursor() {
  if (!display_is_stdout_ || !keyboard_alive_ || !have_saved_mode_ || !cursor_reports_) {
    return std::nullopt;
  }
  const bool was_raw = raw_;
  enter_raw_mode();
  emit(strings_.cursor_position_request);
  flush();
  std::string got;
  std::optional<CursorReport> report;
  const int64_t give_up = monotonic_ms() + kCursorReportTimeoutMs;
  while (!report) {
    const int64_t left = give_up - monotonic_ms();
    if (left <= 0) {
      break;
    }
    pollfd keyboard{keyboard_fd_, POLLIN, 0};
    const int ready = poll(&keyboard, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      break;
    }
    char buffer[256];
    const ssize_t count = read(keyboard_fd_, buffer, sizeof buffer);
    if (count <= 0) {
      if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
        continue;
      }
      break;
    }
    got.append(buffer, static_cast<std::size_t>(count));
    report = find_cursor_report(got);
  }
  if (!was_raw) {
    leave_raw_mode();
  }
  if (!report) {
    // A terminal that does not answer once is not asked again; its reply may still come.
    typed_ += got;
    cursor_reports_ = false;
    late_report_possible_ = true;
    return std::nullopt;
  }
  typed_.append(got, 0, report->begin);
  typed_.append(got, report->end);
  const CellPosition at{static_cast<uint8_t>(std::clamp(report->row, 1, 255)),
                        static_cast<uint8_t>(std::clamp(report->column, 1, 255))};
  cursor_ = at;
  return at;
}

void PosixTerminal::set_window(uint8_t top, uint8_t bottom) {
  if (!attributes_reset_) {
    attributes_reset_ = true;
    emit(strings_.reset_attributes);
  }
  // Setting the region homes the cursor; saving and restoring it keeps it where it is.
  emit(strings_.save_cursor);
  emit(strings_.region(top, bottom));
  emit(strings_.restore_cursor);
  window_set_ = true;
  window_top_ = top;
  window_bottom_ = bottom;
}

void PosixTerminal::reset_window() {
  if (!window_set_) {
    return;
  }
  emit(strings_.save_cursor);
  emit("\033[r");
  emit(strings_.restore_cursor);
  window_set_ = false;
}

void PosixTerminal::move_to(CellPosition at) {
  if (cursor_ != at) {
    emit(strings_.move(at.row, at.column));
    cursor_ = at;
  }
}

void PosixTerminal::put(CellPosition at, uint8_t byte, uint8_t /*attribute*/) {
  // The one attribute the program uses, light grey on black, is the terminal's default.
  move_to(at);
  emit(glyphs_[byte]);
  if (at.column >= size_.columns) {
    cursor_.reset();  // the terminal now waits to wrap; the next move is explicit
  } else {
    cursor_->column = static_cast<uint8_t>(at.column + 1);
  }
}

void PosixTerminal::blank(uint8_t row, uint8_t first, uint8_t last, uint8_t /*attribute*/) {
  move_to({row, first});
  if (last >= size_.columns) {
    emit(strings_.erase_to_end);
    return;
  }
  const auto count = static_cast<std::size_t>(last) - first + 1;
  emit(std::string(count, ' '));
  cursor_->column = static_cast<uint8_t>(first + count);
}

void PosixTerminal::scroll_up(uint8_t top, uint8_t bottom, uint8_t /*attribute*/) {
  if (!window_set_ || window_top_ != top || window_bottom_ != bottom) {
    set_window(top, bottom);
  }
  // A line feed on the last row of the region scrolls the region alone.
  move_to({bottom, 1});
  emit(strings_.scroll_forward);
  cursor_ = CellPosition{bottom, 1};
}

void PosixTerminal::set_cursor(CellPosition at) {
  move_to(at);
}

void PosixTerminal::bell() {
  emit(strings_.bell);
}

void PosixTerminal::teletype(std::string_view bytes) {
  for (const char c : bytes) {
    switch (c) {
      case '\r':
      case '\n':
        output_.push_back(c);
        break;
      case '\a':
        emit(strings_.bell);
        break;
      default:
        emit(glyphs_[static_cast<uint8_t>(c)]);
        break;
    }
  }
  cursor_.reset();
}

void PosixTerminal::flush() {
  std::string_view left = output_;
  while (!left.empty() && display_fd_ >= 0) {
    const ssize_t count = write(display_fd_, left.data(), left.size());
    if (count > 0) {
      left.remove_prefix(static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0 && errno == EAGAIN) {
      pollfd display{display_fd_, POLLOUT, 0};
      if (poll(&display, 1, 1000) > 0) {
        continue;
      }
    }
    break;  // screen output cannot fail: what the terminal does not take is dropped
  }
  output_.clear();
}

// ---- keyboard ----

void PosixTerminal::enter_raw_mode() {
  if (!have_saved_mode_ || raw_) {
    return;
  }
  termios raw = saved_mode_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_lflag |= ISIG | NOFLSH;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  // Drain, not flush: keys typed ahead survive the switch.
  if (tcsetattr(keyboard_fd_, TCSADRAIN, &raw) == 0) {
    raw_ = true;
  }
}

void PosixTerminal::leave_raw_mode() {
  if (raw_) {
    flush();
    tcsetattr(keyboard_fd_, TCSADRAIN, &saved_mode_);
    raw_ = false;
  }
}

void PosixTerminal::start(platform::KeySink& sink) {
  sink_ = &sink;
  signal_route::install(sink);
  enter_raw_mode();
  if (!typed_.empty()) {
    const std::string keys = std::move(typed_);
    typed_.clear();
    deliver(keys);
  }
}

void PosixTerminal::stop() {
  flush();
  leave_raw_mode();
  if (sink_ != nullptr) {
    signal_route::restore_defaults();
    sink_ = nullptr;
  }
}

void PosixTerminal::suspend() {
  flush();
  raw_before_run_ = raw_;
  leave_raw_mode();
  signal_route::ignore_interrupts();
}

void PosixTerminal::resume() {
  if (sink_ != nullptr) {
    signal_route::install(*sink_);
  } else {
    // The keyboard was not taken over: Ctrl+C and Ctrl+\ must not stay ignored.
    signal_route::restore_defaults();
  }
  if (raw_before_run_) {
    enter_raw_mode();
  }
  // The other program moved the cursor; the next move must be sent whatever it repeats.
  cursor_.reset();
}

Key PosixTerminal::deliver(std::string_view keys) {
  Key last = Key::Other;
  for (const char byte : keys) {
    last = key_of_byte(byte);
    if (sink_ != nullptr) {
      sink_->on_key(last);
    }
  }
  return last;
}

std::string PosixTerminal::read_typed() {
  std::string keys;
  char buffer[256];
  for (;;) {
    const ssize_t count = read(keyboard_fd_, buffer, sizeof buffer);
    if (count > 0) {
      keys.append(buffer, static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count == 0 || errno != EAGAIN) {
      keyboard_alive_ = false;  // the terminal has gone; stop watching it
    }
    break;
  }
  if (late_report_possible_) {
    // A terminal answers in one write, so a late report arrives whole within one read.
    if (const auto report = find_cursor_report(keys)) {
      keys.erase(report->begin, report->end - report->begin);
      late_report_possible_ = false;
    }
  }
  return keys;
}

bool PosixTerminal::arm_timer(platform::Instant deadline) {
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(deadline / 1'000'000'000);
  when.it_value.tv_nsec = static_cast<long>(deadline % 1'000'000'000);
  return timerfd_settime(timer_fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) ==
         0;
}

Wake PosixTerminal::wait(std::optional<platform::Instant> deadline) {
  flush();
  if (!typed_.empty()) {
    const std::string keys = std::move(typed_);
    typed_.clear();
    deliver(keys);
    return Wake::Key;
  }
  pollfd watched[3];
  nfds_t count = 0;
  const nfds_t signals = count++;
  watched[signals] = {signal_route::wake_fd(), POLLIN, 0};
  nfds_t keyboard = 3;
  if (keyboard_alive_ && sink_ != nullptr) {
    keyboard = count++;
    watched[keyboard] = {keyboard_fd_, POLLIN, 0};
  }
  nfds_t timer = 3;
  int timeout_ms = -1;
  if (deadline) {
    if (timer_fd_ >= 0 && arm_timer(*deadline)) {
      timer = count++;
      watched[timer] = {timer_fd_, POLLIN, 0};
    } else {
      const int64_t left_ns = *deadline - realtime_ns();
      if (left_ns <= 0) {
        return Wake::Deadline;
      }
      timeout_ms =
          static_cast<int>(std::min((left_ns + kNanosPerMs - 1) / kNanosPerMs, kPollCapMs));
    }
  }
  const int ready = poll(watched, count, timeout_ms);
  if (ready < 0) {
    platform::Key ignored{};
    signal_route::drain(ignored);
    return Wake::Signal;
  }
  if (ready == 0) {
    return Wake::Deadline;
  }
  if (watched[signals].revents != 0) {
    platform::Key ignored{};
    signal_route::drain(ignored);
    return Wake::Signal;
  }
  if (keyboard < count && watched[keyboard].revents != 0) {
    deliver(read_typed());
    return Wake::Key;
  }
  if (timer < count && watched[timer].revents != 0) {
    uint64_t expirations = 0;
    if (read(timer_fd_, &expirations, sizeof expirations) < 0 && errno == ECANCELED) {
      return Wake::ClockSet;
    }
  }
  return Wake::Deadline;
}

Key PosixTerminal::wait_for_key() {
  flush();
  discard_typed_keys();
  const bool was_raw = raw_;
  enter_raw_mode();
  Key key = Key::Other;
  for (;;) {
    pollfd watched[2] = {{signal_route::wake_fd(), POLLIN, 0}, {keyboard_fd_, POLLIN, 0}};
    const nfds_t count = keyboard_alive_ ? 2 : 1;
    if (count == 1 && sink_ == nullptr) {
      break;  // neither a key nor a routed signal can come: nothing to wait for
    }
    const int ready = poll(watched, count, -1);
    if (ready < 0 && errno != EINTR) {
      break;
    }
    if (signal_route::drain(key)) {
      break;
    }
    if (count == 2 && watched[1].revents != 0) {
      const std::string keys = read_typed();
      if (!keys.empty()) {
        key = key_of_byte(keys.front());
        break;
      }
    }
  }
  if (!was_raw) {
    leave_raw_mode();
  }
  return key;
}

void PosixTerminal::discard_typed_keys() {
  typed_.clear();
  if (keyboard_alive_) {
    tcflush(keyboard_fd_, TCIFLUSH);
  }
}

}  // namespace netzwach::posix
