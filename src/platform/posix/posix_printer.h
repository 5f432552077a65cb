#pragma once

#include <string>

#include "platform/printer.h"

namespace netzwach::posix {

/// The printer as a device or file path, appended to and never overwritten.
class PosixPrinter final : public platform::Printer {
 public:
  explicit PosixPrinter(std::string path) : path_(std::move(path)) {}
  ~PosixPrinter() override;
  PosixPrinter(const PosixPrinter&) = delete;
  PosixPrinter& operator=(const PosixPrinter&) = delete;

  bool open() override;
  bool write(std::string_view bytes) override;

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace netzwach::posix
