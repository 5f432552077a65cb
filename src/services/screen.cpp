#include "services/screen.h"

#include <algorithm>
#include <optional>
#include <string>

#include "services/run_time_error.h"

namespace netzwach {
namespace {

constexpr uint8_t kBell = 0x07;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kHome = 0x0B;
constexpr uint8_t kFormFeed = 0x0C;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kCursorRight = 0x1C;
constexpr uint8_t kCursorLeft = 0x1D;
constexpr uint8_t kCursorUp = 0x1E;
constexpr uint8_t kCursorDown = 0x1F;
constexpr uint8_t kPrinterLineWidth = 80;

bool is_control(uint8_t byte) {
  switch (byte) {
    case kBell:
    case kTab:
    case kLineFeed:
    case kHome:
    case kFormFeed:
    case kCarriageReturn:
    case kCursorRight:
    case kCursorLeft:
    case kCursorUp:
    case kCursorDown:
      return true;
    default:
      return false;
  }
}

uint8_t next_tab_stop(unsigned column) {
  return static_cast<uint8_t>((column - 1) / 8 * 8 + 9);
}

}  // namespace

Screen::Screen(platform::Video& video, platform::StdHandles& std_handles,
               platform::Printer& printer)
    : video_(video), std_handles_(std_handles), printer_(printer) {}

void Screen::start_up_display() {
  const platform::ScreenSize size = video_.size();
  // The model needs a text window of at least one row above the bottom row.
  columns_ = std::max<uint8_t>(size.columns, 1);
  rows_ = std::max<uint8_t>(size.rows, 2);
  position_ = display_cursor();
  position_.row = std::min(position_.row, window_bottom());
  video_.set_window(1, window_bottom());
  display_started_ = true;
  show_cursor();
  video_.flush();
}

void Screen::detect_redirection() {
  output_redirected_ = std_handles_.output_redirected();
  input_redirected_ = std_handles_.input_redirected();
}

platform::CellPosition Screen::display_cursor() const {
  const platform::CellPosition at = video_.cursor().value_or(position_);
  return {std::clamp<uint8_t>(at.row, 1, rows_), std::clamp<uint8_t>(at.column, 1, columns_)};
}

void Screen::hand_over_display() {
  video_.reset_window();
  show_cursor();
  video_.flush();
}

void Screen::take_back_display(bool written_on) {
  if (written_on && !output_redirected_) {
    position_ = display_cursor();
  }
  video_.set_window(1, window_bottom());
  if (position_.row == rows_) {
    new_line();
  }
  show_cursor();
  // Sent with the next output (the minute's stamp line): nothing else writes to the display
  // meanwhile, and one write less wakes the terminal once less.
}

void Screen::clear() {
  for (uint8_t row = 1; row <= rows_; ++row) {
    video_.blank(row, 1, columns_, kBlankAttribute);
  }
  position_ = {1, 1};
  show_cursor();
  video_.flush();
}

void Screen::follow_resize() {
  if (!display_started_ || output_redirected_) {
    return;
  }
  const std::optional<platform::ScreenSize> size = video_.resized();
  if (!size) {
    return;
  }
  columns_ = std::max<uint8_t>(size->columns, 1);
  rows_ = std::max<uint8_t>(size->rows, 2);
  video_.set_window(1, window_bottom());
  // Whatever the terminal moved onto the new bottom row goes, as that row holds nothing.
  video_.blank(rows_, 1, columns_, kBlankAttribute);
  // What stood on the window's last row may have moved anywhere; a fresh row is the sure place.
  position_ = {window_bottom(), 1};
  new_line();
  show_cursor();
}

void Screen::write_line(const Text& text) {
  follow_resize();
  const unsigned column = output_redirected_ ? redirected_column_ : position_.column;
  if (column != 1 && text.length() > columns_ - column + 1) {
    put_byte(kCarriageReturn);
  }
  for (const char c : text.bytes()) {
    put_byte(static_cast<uint8_t>(c));
  }
  put_byte(kCarriageReturn);
  if (output_redirected_) {
    flush_redirected();
  } else {
    show_cursor();
    video_.flush();
  }
}

void Screen::put_char(uint8_t byte) {
  put_byte(byte);
  flush_redirected();
}

void Screen::flush_redirected() {
  if (!redirected_line_.empty()) {
    std_handles_.write_output(redirected_line_);
    redirected_line_.clear();
  }
}

void Screen::put_byte(uint8_t byte) {
  if (printer_echo_) {
    echo_to_printer(byte);
  }
  if (output_redirected_) {
    put_redirected(byte);
  } else {
    put_on_screen(byte);
  }
}

void Screen::put_on_screen(uint8_t byte) {
  if (!is_control(byte)) {
    if (position_.column > columns_) {
      new_line();
    }
    video_.put(position_, byte, kTextAttribute);
    ++position_.column;
    return;
  }
  switch (byte) {
    case kBell:
      video_.bell();
      break;
    case kTab:
      position_.column =
          std::min<uint8_t>(next_tab_stop(position_.column), static_cast<uint8_t>(columns_ + 1));
      break;
    case kLineFeed:
    case kCarriageReturn:
      new_line();
      break;
    case kHome:
      position_ = {1, 1};
      break;
    case kFormFeed:
      clear();
      break;
    case kCursorRight:
      position_.column = std::min(static_cast<uint8_t>(position_.column + 1), columns_);
      break;
    case kCursorLeft:
      position_.column = std::max(static_cast<uint8_t>(position_.column - 1), uint8_t{1});
      break;
    case kCursorUp:
      position_.row = std::max(static_cast<uint8_t>(position_.row - 1), uint8_t{1});
      break;
    case kCursorDown:
      position_.row = std::min(static_cast<uint8_t>(position_.row + 1), window_bottom());
      break;
    default:
      break;
  }
}

void Screen::put_redirected(uint8_t byte) {
  if (byte == kCarriageReturn || byte == kLineFeed) {
    redirected_line_ += "\r\n";
    redirected_column_ = 1;
    return;
  }
  redirected_line_.push_back(static_cast<char>(byte));
  if (byte == kTab) {
    redirected_column_ = next_tab_stop(redirected_column_);
  } else if (!is_control(byte) && redirected_column_ < 255) {
    ++redirected_column_;
  }
}

void Screen::new_line() {
  position_.column = 1;
  if (position_.row >= rows_) {
    position_.row = window_bottom();
  }
  if (position_.row == window_bottom()) {
    video_.scroll_up(1, window_bottom(), kBlankAttribute);
  } else {
    ++position_.row;
  }
}

void Screen::echo_to_printer(uint8_t byte) {
  if (!printer_open_) {
    if (!printer_.open()) {
      raise_error(error::kDeviceUnavailable);
    }
    printer_open_ = true;
  }
  std::string out;
  if (byte == kCarriageReturn) {
    out = "\r\n";
    printer_column_ = 0;
  } else {
    if (byte == kLineFeed) {
      printer_column_ = 0;
    } else if (!is_control(byte)) {
      if (printer_column_ == kPrinterLineWidth) {
        out = "\r\n";
        printer_column_ = 0;
      }
      ++printer_column_;
    }
    out.push_back(static_cast<char>(byte));
  }
  if (!printer_.write(out)) {
    raise_error(error::kDeviceUnavailable);
  }
}

void Screen::write_direct(std::string_view bytes) {
  // A line cut short by a failure comes before the report, as it was written.
  flush_redirected();
  if (std_handles_.output_redirected()) {
    std_handles_.write_output(bytes);
    return;
  }
  // Direct output may use and scroll every row, the bottom one too. It starts at the output
  // position and from then on goes on from wherever the teletype left the cursor.
  if (!direct_output_started_) {
    direct_output_started_ = true;
    if (display_started_) {
      video_.reset_window();
      show_cursor();
    }
  }
  video_.teletype(bytes);
  video_.flush();
}

void Screen::show_cursor() {
  video_.set_cursor({position_.row, std::min(position_.column, columns_)});
}

}  // namespace netzwach
