// Writes a protocol of many machines over many years, joined end to end, to standard output:
//   report_generate_protocol MEGABYTES
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "protocol_generator.h"

int main(int argc, char** argv) {
  const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100;
  const std::size_t wanted = static_cast<std::size_t>(megabytes) * 1000 * 1000;
  std::string out;
  std::size_t written = 0;
  for (std::uint32_t machine = 1; written < wanted; ++machine) {
    netzwach::bench::ProtocolGenerator generator(machine);
    out.clear();
    generator.machine(out, 1980 + static_cast<int>(machine % 20), 100);
    if (written + out.size() > wanted) {
      // Cut the last machine after a whole line.
      const std::size_t cut = out.rfind('\n', wanted - written);
      out.resize(cut == std::string::npos ? 0 : cut + 1);
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) {
      return 1;
    }
    written += out.size();
    if (out.empty()) {
      break;
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
