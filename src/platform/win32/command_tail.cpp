#include "platform/win32/command_tail.h"

#include "platform/win32/wide_text.h"

namespace netzwach::win32 {
namespace {

bool blank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

void skip_blanks(std::wstring_view& text) {
  while (!text.empty() && blank(text.front())) {
    text.remove_prefix(1);
  }
}

// The program name ends at the closing quote when it starts with one, else at a blank.
void skip_program_name(std::wstring_view& text) {
  if (!text.empty() && text.front() == L'"') {
    const std::size_t end = text.find(L'"', 1);
    text.remove_prefix(end == std::wstring_view::npos ? text.size() : end + 1);
  }
  while (!text.empty() && !blank(text.front())) {
    text.remove_prefix(1);
  }
}

}  // namespace

std::vector<std::string> interpreter_arguments(std::wstring_view command_line) {
  std::wstring_view rest = command_line;
  skip_program_name(rest);
  skip_blanks(rest);
  std::vector<std::string> arguments;
  const bool switch_c = rest.size() >= 2 && rest[0] == L'/' &&
                        (rest[1] == L'C' || rest[1] == L'c') &&
                        (rest.size() == 2 || blank(rest[2]));
  if (switch_c) {
    arguments.emplace_back("/C");
    rest.remove_prefix(2);
    skip_blanks(rest);
    if (!rest.empty()) {
      arguments.push_back(narrow(rest));
    }
    return arguments;
  }
  while (!rest.empty()) {
    std::size_t end = 0;
    while (end < rest.size() && !blank(rest[end])) {
      ++end;
    }
    arguments.push_back(narrow(rest.substr(0, end)));
    rest.remove_prefix(end);
    skip_blanks(rest);
  }
  return arguments;
}

}  // namespace netzwach::win32
