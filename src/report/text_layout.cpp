/*
 * Pads and wraps text by the columns it takes on the terminal, not by its bytes, as an umlaut is
 * two bytes in UTF-8 but one column.
 */
#include "report/text_layout.h"

#include "report/cp437_text.h"

namespace netzwach::report {

void pad_right(std::string& line, std::string_view text, std::size_t width) {
  line.append(text);
  const std::size_t used = display_width(text);
  line.append(used < width ? width - used : 0, ' ');
}

void pad_left(std::string& line, std::string_view text, std::size_t width) {
  const std::size_t used = display_width(text);
  line.append(used < width ? width - used : 0, ' ');
  line.append(text);
}

std::string wrapped(const std::string& text, std::size_t indent) {
  std::string out;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::string word = text.substr(start, end - start);
    // The 1 is the blank between: after 74 columns a word of 5 still fits, one of 6 starts a new
    // line. A word wider than the line is not split.
    if (!line.empty() && display_width(line) + 1 + display_width(word) > kTextWidth) {
      out += line + "\n";
      line = std::string(indent, ' ');
    } else if (!line.empty() && line.find_first_not_of(' ') != std::string::npos) {
      // No blank after mere indentation, which a run of blanks at a break can leave.
      line += ' ';
    }
    line += word;
    start = end + 1;
  }
  if (!line.empty()) {
    out += line + "\n";
  }
  return out;
}

std::string rule() {
  return std::string(kTextWidth - 1, '-') + "\n";
}

}  // namespace netzwach::report
