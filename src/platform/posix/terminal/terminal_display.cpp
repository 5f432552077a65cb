#include "platform/posix/terminal/terminal_display.h"

#include <signal.h>

#include "platform/posix/write_whole.h"

namespace netzwach::posix {

using platform::CellPosition;

TerminalDisplay::TerminalDisplay(int fd, TerminalStrings strings, GlyphTable glyphs)
    : fd_(fd), strings_(std::move(strings)), glyphs_(std::move(glyphs)) {}

std::string TerminalDisplay::region_reset(uint8_t rows) const {
  return strings_.save_cursor() + strings_.region(1, rows) + strings_.restore_cursor();
}

void TerminalDisplay::set_window(uint8_t top, uint8_t bottom) {
  if (!attributes_reset_) {
    attributes_reset_ = true;
    emit(strings_.reset_attributes());
  }
  // Setting the region homes the cursor; saving and restoring it keeps it where it is.
  emit(strings_.save_cursor());
  emit(strings_.region(top, bottom));
  emit(strings_.restore_cursor());
  window_set_ = true;
  window_top_ = top;
  window_bottom_ = bottom;
}

void TerminalDisplay::reset_window(uint8_t rows) {
  if (window_set_) {
    emit(region_reset(rows));
    window_set_ = false;
  }
}

void TerminalDisplay::move_to(CellPosition at) {
  if (cursor_ != at) {
    emit(strings_.move(at.row, at.column));
    cursor_ = at;
  }
  visible_cursor_ = at;
}

void TerminalDisplay::put(CellPosition at, uint8_t byte) {
  // The one attribute the program uses, light grey on black, is the terminal's default.
  move_to(at);
  emit(glyphs_[byte]);
  if (at.column >= columns_) {
    cursor_.reset();  // the terminal now waits to wrap; the next move is explicit
  } else {
    cursor_->column = static_cast<uint8_t>(at.column + 1);
  }
}

void TerminalDisplay::blank(uint8_t row, uint8_t first, uint8_t last) {
  move_to({row, first});
  if (last >= columns_) {
    emit(strings_.erase_to_end());
    return;
  }
  const auto count = static_cast<std::size_t>(last) - first + 1;
  emit(std::string(count, ' '));
  cursor_->column = static_cast<uint8_t>(first + count);
}

void TerminalDisplay::scroll_up(uint8_t top, uint8_t bottom) {
  if (!window_set_ || window_top_ != top || window_bottom_ != bottom) {
    set_window(top, bottom);
  }
  // A line feed on the last row of the region scrolls the region alone.
  move_to({bottom, 1});
  emit(strings_.scroll_forward());
  cursor_ = CellPosition{bottom, 1};
}

void TerminalDisplay::set_cursor(CellPosition at) {
  move_to(at);
}

void TerminalDisplay::teletype(std::string_view bytes) {
  for (const char c : bytes) {
    switch (c) {
      case '\r':
      case '\n':
        output_.push_back(c);
        break;
      case '\a':
        emit(strings_.bell());
        break;
      default:
        emit(glyphs_[static_cast<uint8_t>(c)]);
        break;
    }
  }
  cursor_.reset();
}

void TerminalDisplay::restate() {
  if (window_set_) {
    set_window(window_top_, window_bottom_);
  }
  cursor_.reset();
  move_to(visible_cursor_);
}

void TerminalDisplay::flush() {
  if (output_.empty()) {
    return;
  }
  // A stop puts the terminal back from its signal handler; it must not land inside a sequence.
  sigset_t stop;
  sigset_t before;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_BLOCK, &stop, &before);
  if (fd_ >= 0) {
    write_whole(fd_, output_);  // screen output cannot fail: what is not taken is dropped
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  output_.clear();
}

}  // namespace netzwach::posix
