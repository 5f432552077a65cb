/*
 * Turns program arguments into one command line and takes such a line apart into words and an
 * output redirection. The parser moves a single index through the line, and its helpers advance
 * that index past what they consume. It stops at the first construct it refuses and reports it in
 * `problem`, with the words found so far left in the result.
 */
#include "cmd/command_line.h"

namespace netzwach::cmd {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

bool ends_word(char c) {
  return is_blank(c) || c == '>' || c == '<' || c == '|';
}

// Maps A to Z only, whatever the locale; other bytes, umlauts included, must match exactly.
char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Reads one word from `at`: up to a blank or a redirection sign outside quotes.
std::string read_word(std::string_view line, std::size_t& at) {
  std::string word;
  bool quoted = false;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      // The quote itself is dropped and may stand inside a word: a"b c"d gives ab cd. Without a
      // closing quote the word runs to the end of the line.
      quoted = !quoted;
    } else if (!quoted && ends_word(c)) {
      // `at` stays on the ending character, so the caller still sees a redirection sign.
      break;
    } else {
      word.push_back(c);
    }
  }
  return word;
}

void skip_blanks(std::string_view line, std::size_t& at) {
  while (at < line.size() && is_blank(line[at])) {
    ++at;
  }
}

}  // namespace

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

ParsedLine parse_command_line(std::string_view line) {
  ParsedLine parsed;
  std::size_t at = 0;
  for (;;) {
    skip_blanks(line, at);
    if (at >= line.size()) {
      break;
    }
    const char c = line[at];
    if (c == '<') {
      parsed.problem = "Eingabeumleitung mit < wird nicht unterst\u00fctzt";
      return parsed;
    }
    if (c == '|') {
      parsed.problem = "Pipes mit | werden nicht unterst\u00fctzt";
      return parsed;
    }
    if (c == '>') {
      ++at;
      Redirection::Mode mode = Redirection::Mode::Replace;
      if (at < line.size() && line[at] == '>') {
        mode = Redirection::Mode::Append;
        ++at;
      }
      skip_blanks(line, at);
      std::string target = read_word(line, at);
      // Also reached by `>""` and by a second sign after a blank, as in `> >x`.
      if (target.empty()) {
        parsed.problem = "Syntaxfehler: Umleitung ohne Dateinamen";
        return parsed;
      }
      // Overwrites an earlier redirection: `>x >>y` leaves Append to y.
      parsed.output = {mode, std::move(target)};
      continue;
    }
    // `c` is neither blank nor sign here, so at least one character is consumed and the loop ends.
    // A lone `""` gives an empty word.
    parsed.words.push_back(read_word(line, at));
  }
  return parsed;
}

bool command_line_of(const std::vector<std::string>& arguments, std::string& line) {
  line.clear();
  if (arguments.empty()) {
    return true;
  }
  const std::string& first = arguments.front();
  if (first.size() < 2 || !same_ignoring_case(first.substr(0, 2), "/C")) {
    return false;
  }
  // "/Ccopy a b" is a command line too, as the DOS interpreter takes it.
  line = first.substr(2);
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    // After a bare "/C" the line is still empty and gets no leading blank. Quotes are not put
    // back, so an argument holding a blank is split again by the parser.
    if (!line.empty()) {
      line.push_back(' ');
    }
    line += arguments[i];
  }
  return true;
}

}  // namespace netzwach::cmd
