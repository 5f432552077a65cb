/*
 * Drives one terminal as screen and keyboard: drawing calls go to display_, and typed bytes pass
 * through parser_ to become keys for sink_. Both wait functions flush first, so that pending
 * output is sent before the program blocks. Code that needs raw mode only for a while notes the
 * current mode and enters it again afterwards. Keys read while a cursor report is awaited are
 * parked in typed_ until collect() or wait() delivers them. Keys reach a sink only between start()
 * and stop(), and suspend() needs a matching resume().
 */
#include "platform/posix/posix_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/posix/crash_guard.h"
#include "platform/posix/posix_clock.h"
#include "platform/posix/retry_on_eintr.h"
#include "platform/posix/signal_route.h"
#include "platform/posix/terminal_restore.h"
#include "platform/posix/terminal_size.h"

namespace netzwach::posix {
namespace {

using platform::CellPosition;
using platform::Key;
using platform::Wake;
using Mode = TerminalModes::Mode;

// How long a terminal may take to answer a cursor position request.
constexpr int kCursorReportTimeoutMs = 400;
// Without a timer the wait is a poll timeout, capped so that a set clock is seen soon.
constexpr int64_t kPollCapMs = 1000;
constexpr platform::Instant kInstantsPerMs = platform::kInstantsPerSecond / 1000;

// Setting the date does not move this clock, so timeouts measured with it hold. 12 s and 345678901
// ns give 12345.
Millis monotonic_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<Millis>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// O_NONBLOCK lets read_keys() read until EAGAIN without blocking. The result is negative when
// there is no controlling terminal.
int open_keyboard() {
  return open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
}

}  // namespace

// Members are initialised in the order the class declares them, so keyboard_fd_ must stay declared
// ahead of the fields computed from it.
PosixTerminal::PosixTerminal(GlyphTable glyphs)
    : keyboard_fd_(open_keyboard()),
      keyboard_alive_(keyboard_fd_ >= 0),
      display_is_stdout_(isatty(STDOUT_FILENO) == 1),
      display_fd_(display_is_stdout_ ? STDOUT_FILENO : keyboard_fd_),
      modes_(keyboard_fd_),
      display_(display_fd_, TerminalStrings::load(display_fd_), std::move(glyphs)) {
  // Comes before the guard is armed, so that the reset bytes are already set if a fatal signal
  // arrives.
  measured(measure_terminal(display_fd_));
  crash_guard::arm();
  signal_route::watch_terminal();
}

// The descriptor is closed last, because display_ writes to it when standard output is not a
// terminal.
PosixTerminal::~PosixTerminal() {
  stop();
  reset_window();
  flush();
  if (keyboard_fd_ >= 0) {
    close(keyboard_fd_);
  }
}

// ---- display ----

void PosixTerminal::measured(platform::ScreenSize size) {
  size_ = size;
  display_.set_columns(size.columns);
  terminal_restore::set_reset_bytes(display_.region_reset(size.rows));
}

platform::ScreenSize PosixTerminal::size() {
  // The notice is taken before measuring: a resize that comes in between raises a new one and is
  // not lost.
  signal_route::take_resized();
  measured(measure_terminal(display_fd_));
  return size_;
}

std::optional<platform::ScreenSize> PosixTerminal::resized() {
  if (!signal_route::take_resized()) {
    return std::nullopt;
  }
  const platform::ScreenSize now = measure_terminal(display_fd_);
  if (now == size_) {
    return std::nullopt;
  }
  measured(now);
  return now;
}

// Sends a query and reads the keyboard until the parser finds the report or the time is up.
// Nothing is asked unless standard output is a terminal and the keyboard can be read.
std::optional<CellPosition> PosixTerminal::cursor() {
  if (!display_is_stdout_ || !keyboard_alive_ || !modes_.usable() || !cursor_reports_) {
    return std::nullopt;
  }
  const Mode before = modes_.mode();
  modes_.enter(Mode::Raw);
  display_.cursor_query();
  flush();
  parser_.expect_report(monotonic_ms());
  std::optional<CursorReport> report;
  const Millis give_up = monotonic_ms() + kCursorReportTimeoutMs;
  while (!report) {
    // Worked out anew in each round, so typed keys and signals cannot stretch the wait: after 150
    // ms, 250 are left.
    const Millis left = give_up - monotonic_ms();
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
    ParsedInput parsed =
        parser_.feed(std::string_view(buffer, static_cast<std::size_t>(count)), monotonic_ms());
    typed_.insert(typed_.end(), parsed.keys.begin(), parsed.keys.end());
    report = parsed.report;
  }
  modes_.enter(before);
  if (!report) {
    // A terminal that does not answer once is not asked again; its reply may still come.
    parser_.give_up(monotonic_ms());
    // Later calls then return at once instead of costing the full timeout each time.
    cursor_reports_ = false;
    return std::nullopt;
  }
  // Clamped before narrowing: row 300 becomes 255, where a bare cast to uint8_t would give 44.
  const CellPosition at{static_cast<uint8_t>(std::clamp(report->row, 1, 255)),
                        static_cast<uint8_t>(std::clamp(report->column, 1, 255))};
  display_.forget_cursor();
  return at;
}

void PosixTerminal::set_window(uint8_t top, uint8_t bottom) {
  display_.set_window(top, bottom);
}

void PosixTerminal::reset_window() {
  display_.reset_window(size_.rows);
}

void PosixTerminal::put(CellPosition at, uint8_t byte, uint8_t /*attribute*/) {
  display_.put(at, byte);
}

void PosixTerminal::blank(uint8_t row, uint8_t first, uint8_t last, uint8_t /*attribute*/) {
  display_.blank(row, first, last);
}

void PosixTerminal::scroll_up(uint8_t top, uint8_t bottom, uint8_t /*attribute*/) {
  display_.scroll_up(top, bottom);
}

void PosixTerminal::set_cursor(CellPosition at) {
  display_.set_cursor(at);
}

void PosixTerminal::bell() {
  display_.bell();
}

void PosixTerminal::teletype(std::string_view bytes) {
  display_.teletype(bytes);
}

void PosixTerminal::flush() {
  // Comes before the display's flush, so that after a stop the modes are set again before more
  // output is sent.
  take_continue();
  display_.flush();
}

void PosixTerminal::take_continue() {
  if (signal_route::take_continued()) {
    // The stop put the terminal back as it was found; whoever had it meanwhile may have
    // changed it further.
    modes_.reapply();
    display_.restate();
  }
}

// ---- keyboard ----

void PosixTerminal::start(platform::KeySink& sink) {
  sink_ = &sink;
  signal_route::install(sink);
  modes_.enter(Mode::Raw);
}

// Also works without an earlier start(), as when the destructor calls it: a null sink_ leaves the
// signal actions alone.
void PosixTerminal::stop() {
  flush();
  modes_.enter(Mode::Saved);
  if (sink_ != nullptr) {
    signal_route::restore_defaults();
    sink_ = nullptr;
  }
}

// Output is flushed first so that it appears ahead of what the command writes. The mode is kept
// for resume().
void PosixTerminal::suspend() {
  flush();
  mode_before_run_ = modes_.mode();
  modes_.enter(Mode::Run);
  signal_route::ignore_interrupts();
}

void PosixTerminal::resume() {
  signal_route::restore_interrupts();
  // What was typed during the run was meant for the command, and it has ended.
  modes_.discard_input();
  modes_.enter(mode_before_run_);
  // The other program moved the cursor; the next move must be sent whatever it repeats.
  display_.forget_cursor();
}

void PosixTerminal::deliver(const std::vector<Key>& keys) {
  if (sink_ == nullptr) {
    return;
  }
  for (const Key key : keys) {
    sink_->on_key(key);
  }
}

// Reads until the descriptor is empty: 600 waiting bytes come as 256, 256 and 88, then EAGAIN ends
// the loop. A report split between two reads is joined by the parser.
std::vector<Key> PosixTerminal::read_keys() {
  std::vector<Key> keys;
  char buffer[256];
  while (keyboard_alive_) {
    const ssize_t count = retry_on_eintr([&] { return read(keyboard_fd_, buffer, sizeof buffer); });
    if (count > 0) {
      ParsedInput parsed =
          parser_.feed(std::string_view(buffer, static_cast<std::size_t>(count)), monotonic_ms());
      keys.insert(keys.end(), parsed.keys.begin(), parsed.keys.end());
      continue;
    }
    if (count == 0 || errno != EAGAIN) {
      keyboard_alive_ = false;  // the terminal has gone; stop watching it
    }
    break;
  }
  return keys;
}

void PosixTerminal::collect() {
  if (sink_ == nullptr) {
    return;
  }
  // Parked keys were typed earlier, so they go out before anything read now.
  if (!typed_.empty()) {
    deliver(typed_);
    typed_.clear();
  }
  deliver(read_keys());
}

Wake PosixTerminal::wait(std::optional<platform::Instant> deadline) {
  flush();
  // These keys have already left the descriptor, so poll would not wake for them.
  if (!typed_.empty() && sink_ != nullptr) {
    deliver(typed_);
    typed_.clear();
    return Wake::Key;
  }
  pollfd watched[3];
  nfds_t count = 0;
  const nfds_t signals = count++;
  watched[signals] = {signal_route::wake_fd(), POLLIN, 0};
  // An index of 3 marks a source that is not watched: count is at most 3, so the tests against
  // count below fail for it.
  nfds_t keyboard = 3;
  if (keyboard_alive_ && sink_ != nullptr) {
    keyboard = count++;
    watched[keyboard] = {keyboard_fd_, POLLIN, 0};
  }
  nfds_t timer = 3;
  int timeout_ms = -1;
  if (deadline) {
    if (timer_.arm(*deadline)) {
      timer = count++;
      watched[timer] = {timer_.fd(), POLLIN, 0};
    } else {
      const platform::Instant left = *deadline - realtime_now();
      if (left <= 0) {
        return Wake::Deadline;
      }
      // Rounded up, as a timeout of 0 would make the caller spin: 2.5 ms left gives 3, and 90 s
      // left gives the cap of 1000.
      timeout_ms =
          static_cast<int>(std::min((left + kInstantsPerMs - 1) / kInstantsPerMs, kPollCapMs));
    }
  }
  const int ready = poll(watched, count, timeout_ms);
  // A failed poll is tested first, since revents means nothing then. Keys that came together with
  // a signal stay unread for the next wait.
  if (ready < 0 || (ready > 0 && watched[signals].revents != 0)) {
    signal_route::drain();
    flush();
    return Wake::Signal;
  }
  // With the capped timeout this can come before the deadline, so the caller has to look at the
  // clock again.
  if (ready == 0) {
    return Wake::Deadline;
  }
  if (keyboard < count && watched[keyboard].revents != 0) {
    deliver(read_keys());
    return Wake::Key;
  }
  if (timer < count && watched[timer].revents != 0 && timer_.clock_was_set()) {
    return Wake::ClockSet;
  }
  return Wake::Deadline;
}

// Returns the key to the caller instead of passing it to the sink. Key::Other is also the answer
// when nothing can be waited for.
Key PosixTerminal::wait_for_key() {
  flush();
  // The flag is not cleared again, so every later call answers Finish too.
  if (finish_seen_) {
    return Key::Finish;
  }
  const Mode before = modes_.mode();
  modes_.enter(Mode::Raw);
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
    const signal_route::Drained drained = signal_route::drain();
    flush();
    if (drained.finish_request || drained.break_request) {
      // When both requests are pending, the one to end wins.
      key = drained.finish_request ? Key::Finish : Key::Break;
      break;
    }
    if (count == 2 && watched[1].revents != 0) {
      // Only the first key of a batch counts, and the others read with it are dropped. An empty
      // batch keeps the loop waiting.
      if (const std::vector<Key> keys = read_keys(); !keys.empty()) {
        key = keys.front();
        break;
      }
    }
  }
  modes_.enter(before);
  return key;
}

void PosixTerminal::discard_typed_keys() {
  typed_.clear();
  modes_.discard_input();
  // A Ctrl+C that came before is dropped with the keys; a request to end is not.
  finish_seen_ = finish_seen_ || signal_route::drain().finish_request;
}

}  // namespace netzwach::posix
