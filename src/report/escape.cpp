/*
 * Copies text byte by byte and replaces only what has a meaning in the target format; bytes from
 * 0x80 up pass unchanged, which keeps UTF-8 intact. Each function expects raw text and should be
 * applied once, since a second pass would escape the escapes.
 */
#include "report/escape.h"

#include <array>

namespace netzwach::report {

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // The cast matters where char is signed: UTF-8 bytes would be negative, compare below 0x20
        // and be replaced. Tabs and line breaks are replaced too.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') {
          out += "&#xFFFD;";  // no control character is valid in an HTML page
        } else {
          out.push_back(c);
        }
    }
  }
  return out;
}

std::string json_escape(std::string_view text) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\u00";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    } else if (c == '<') {
      out += "\\u003c";  // safe even when the JSON ends up inside a page
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string csv_cell(std::string_view text) {
  std::string cell;
  if (!text.empty()) {
    const char first = text.front();
    if (first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' ||
        first == '\r') {
      cell.push_back('\'');
    }
  }
  cell.append(text);
  // Tested after the apostrophe is in place, so that it ends up inside the quotes: =A;B becomes
  // "'=A;B". Negative numbers would get the apostrophe as well, so they should not pass through
  // here.
  if (cell.find_first_of(";\"\r\n") == std::string::npos) {
    return cell;
  }
  std::string quoted = "\"";
  for (const char c : cell) {
    if (c == '"') {
      quoted.push_back('"');
    }
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

}  // namespace netzwach::report
