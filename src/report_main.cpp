#include <clocale>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <vector>

#include "report/run_report.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
#if defined(__GLIBC__)
  // The reading threads take and give back much memory; handing it back to the system at
  // every turn makes them queue for the kernel's lock on the address space.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
#endif
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.emplace_back(argv[i]);
  }
  return netzwach::report::run_report(arguments);
}
