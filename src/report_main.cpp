#include <clocale>
#include <string>
#include <vector>

#include "report/run_report.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.emplace_back(argv[i]);
  }
  return netzwach::report::run_report(arguments);
}
