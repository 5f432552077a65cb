/*
 * Turns case texts, raw bytes, lists and moments into test names made of letters, digits and
 * underscores, as parameterized tests need. words_name drops other characters, while bytes_name
 * spells them out through byte_word. list_name joins its entries and passes the result on to
 * bytes_name.
 */
#include "case_name.h"

#include <cctype>
#include <cstdio>

namespace netzwach::testing {
namespace {

// The cast matters because isalnum is undefined for negative values, which a char above 0x7F may
// have.
bool letter_or_digit(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Each byte its own word, so that names that differ in one character stay apart.
std::string byte_word(char c) {
  static constexpr std::string_view kPrintable = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
  // Runs parallel to kPrintable: a character's position there picks its word, so both must change
  // together. ':' is at index 16, which gives "Colon".
  static constexpr std::string_view kPrintableWords[] = {
      "Sp",   "Bang",  "Quote", "Hash", "Dollar", "Pct",   "Amp",  "Apos", "Lp",  "Rp", "Star",
      "Plus", "Comma", "Dash",  "Dot",  "Sl",     "Colon", "Semi", "Lt",   "Eq",  "Gt", "Qm",
      "At",   "Lb",    "Bs",    "Rb",   "Caret",  "Us",    "Tick", "Lc",   "Bar", "Rc", "Tilde"};
  if (const auto at = kPrintable.find(c); at != std::string_view::npos) {
    return std::string(kPrintableWords[at]);
  }
  switch (c) {
    case '\r':
      return "Cr";
    case '\n':
      return "Lf";
    case '\0':
      return "Nul";
    case '\033':
      return "Esc";
    case '\t':
      return "Tab";
    case '\x1A':
      return "Eof";
    default: {
      // Room for 'x', two hex digits and the closing NUL: byte 0x81 gives "x81".
      char hex[4];
      std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned char>(c));
      return hex;
    }
  }
}

}  // namespace

std::string words_name(std::string_view text) {
  std::string name;
  bool word_start = true;
  for (const char c : text) {
    if (!letter_or_digit(c)) {
      word_start = true;
      continue;
    }
    // Other characters end a word and vanish, so "version 2.10 is enough" becomes
    // "Version210IsEnough".
    name.push_back(word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
    word_start = false;
  }
  return name.empty() ? "Empty" : name;
}

std::string bytes_name(std::string_view bytes) {
  std::string name;
  bool in_run = false;
  for (const char c : bytes) {
    const bool plain = letter_or_digit(c);
    // An underscore goes before each piece except the first and is left out only inside a run:
    // "a:\b" gives "a_Colon_Bs_b".
    if (!name.empty() && !(plain && in_run)) {
      name.push_back('_');
    }
    if (plain) {
      name.push_back(c);
    } else {
      name += byte_word(c);
    }
    in_run = plain;
  }
  return name.empty() ? "Empty" : name;
}

std::string list_name(const std::vector<std::string>& entries) {
  if (entries.empty()) {
    return "None";
  }
  std::string joined = entries.front();
  for (std::size_t i = 1; i < entries.size(); ++i) {
    // The bar comes out as a word of its own, so {"a", "b"} ends as "a_Bar_b".
    joined += "|" + entries[i];
  }
  return bytes_name(joined);
}

std::string moment_name(const platform::Date& date, const platform::TimeOfDay& time) {
  char name[32];
  std::snprintf(name, sizeof name, "%04u%02u%02u_%02u%02u%02u_%02u", unsigned{date.year},
                unsigned{date.month}, unsigned{date.day}, unsigned{time.hour},
                unsigned{time.minute}, unsigned{time.second}, unsigned{time.hundredths});
  return name;
}

}  // namespace netzwach::testing
