// netzwach-cmd's command line, any bytes: taken apart without a crash, and what it yields
// holds together. The input is split at NUL bytes into the program's arguments.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cmd/command_line.h"

namespace {

using namespace netzwach::cmd;

// Aborting is what makes the fuzzer record the input as a failure; the message tells which rule
// broke.
void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "command line: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments;
  std::size_t begin = 0;
  for (std::size_t end; (end = input.find('\0', begin)) != std::string::npos; begin = end + 1) {
    arguments.push_back(input.substr(begin, end - begin));
  }
  // The rest after the last NUL is added even when empty, so `front()` below has an element: no
  // input gives one empty argument, and "/C", NUL, "dir" gives two.
  arguments.push_back(input.substr(begin));

  std::string line;
  const bool has_line = command_line_of(arguments, line);
  const std::string& first = arguments.front();
  check(has_line == (first.size() >= 2 && same_ignoring_case(first.substr(0, 2), "/C")),
        "a command line taken or missed against its \"/C\"");

  // Without "/C" the raw input is parsed instead, NUL bytes included, so the parser gets work on
  // every run.
  const ParsedLine parsed = parse_command_line(has_line ? line : input);
  // A refused line may be only partly taken apart, so the checks on its parts apply only when no
  // problem was reported.
  if (parsed.problem.empty()) {
    check(parsed.output.mode == Redirection::Mode::None || !parsed.output.target.empty(),
          "a redirection without a target");
    for (const std::string& word : parsed.words) {
      check(word.find('"') == std::string::npos, "a quote left in a word");
    }
    check(parsed.output.target.find('"') == std::string::npos, "a quote left in the target");
  }
  return 0;
}
