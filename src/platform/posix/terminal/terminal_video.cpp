/*
 * Passes drawing on to a TerminalDisplay, while questions about size and cursor go to the terminal
 * itself. Each new size goes through measured(), so the stored size, the display's column count
 * and the reset bytes stay in step. Both size() and resized() take the same resize flag, so a
 * resize that size() has already seen is not reported again. Output leaves through flush(), which
 * first sets the terminal up again if the program was stopped and continued.
 */
#include "platform/posix/terminal/terminal_video.h"

#include <unistd.h>

#include <algorithm>

#include "platform/posix/terminal/signal_route.h"
#include "platform/posix/terminal/terminal_restore.h"
#include "platform/posix/terminal/terminal_size.h"

namespace netzwach::posix {
namespace {

using platform::CellPosition;
using Mode = TerminalModes::Mode;

// How long a terminal may take to answer a cursor position request.
constexpr int kCursorReportTimeoutMs = 400;

}  // namespace

// Members are initialised in the order the header declares them, and each step needs the one
// before: display_fd_ reads display_is_stdout_, and display_ is built on display_fd_.
TerminalVideo::TerminalVideo(TerminalInput& input, TerminalModes& modes, GlyphTable glyphs)
    : input_(input),
      modes_(modes),
      display_is_stdout_(isatty(STDOUT_FILENO) == 1),
      display_fd_(display_is_stdout_ ? STDOUT_FILENO : input.fd()),
      display_(display_fd_, TerminalStrings::load(display_fd_), std::move(glyphs)) {
  measured(measure_terminal(display_fd_));
}

void TerminalVideo::measured(platform::ScreenSize size) {
  size_ = size;
  display_.set_columns(size.columns);
  terminal_restore::set_reset_bytes(display_.region_reset(size.rows));
}

platform::ScreenSize TerminalVideo::size() {
  // The flag is taken before measuring, so a resize that comes in between can still be noticed by
  // the next resized().
  signal_route::take_resized();
  measured(measure_terminal(display_fd_));
  return size_;
}

std::optional<platform::ScreenSize> TerminalVideo::resized() {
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

std::optional<CellPosition> TerminalVideo::cursor() {
  if (!display_is_stdout_ || !input_.alive() || !modes_.usable() || !cursor_reports_) {
    return std::nullopt;
  }
  const Mode before = modes_.mode();
  modes_.enter(Mode::Raw);
  display_.cursor_query();
  // The query has to be sent before the wait, or no report could come.
  flush();
  const std::optional<CursorReport> report = input_.await_report(kCursorReportTimeoutMs);
  // Put back before the report is checked, so that a missing answer does not leave raw mode on.
  modes_.enter(before);
  if (!report) {
    // A terminal that does not answer once is not asked again; its reply may still come.
    cursor_reports_ = false;
    return std::nullopt;
  }
  // A cell position holds bytes counted from 1: a reported column of 300 becomes 255, a 0 becomes
  // 1.
  const CellPosition at{static_cast<uint8_t>(std::clamp(report->row, 1, 255)),
                        static_cast<uint8_t>(std::clamp(report->column, 1, 255))};
  display_.forget_cursor();
  return at;
}

void TerminalVideo::set_window(uint8_t top, uint8_t bottom) {
  display_.set_window(top, bottom);
}

void TerminalVideo::reset_window() {
  display_.reset_window(size_.rows);
}

void TerminalVideo::put(CellPosition at, uint8_t byte, uint8_t /*attribute*/) {
  display_.put(at, byte);
}

void TerminalVideo::blank(uint8_t row, uint8_t first, uint8_t last, uint8_t /*attribute*/) {
  display_.blank(row, first, last);
}

void TerminalVideo::scroll_up(uint8_t top, uint8_t bottom, uint8_t /*attribute*/) {
  display_.scroll_up(top, bottom);
}

void TerminalVideo::set_cursor(CellPosition at) {
  display_.set_cursor(at);
}

void TerminalVideo::bell() {
  display_.bell();
}

void TerminalVideo::teletype(std::string_view bytes) {
  display_.teletype(bytes);
}

void TerminalVideo::flush() {
  take_continue();
  display_.flush();
}

void TerminalVideo::take_continue() {
  if (signal_route::take_continued()) {
    // The stop put the terminal back as it was found; whoever had it meanwhile may have
    // changed it further.
    modes_.reapply();
    display_.restate();
  }
}

}  // namespace netzwach::posix
