#pragma once

#include <string>

#include "platform/printer.h"

namespace netzwach::win32 {

/// The printer as Windows names it (LPT1, a port or one mapped to a shared printer with
/// "net use"), or a file that is appended to, never overwritten.
class Win32Printer final : public platform::Printer {
 public:
  explicit Win32Printer(std::string path) : path_(std::move(path)) {}
  ~Win32Printer() override;
  Win32Printer(const Win32Printer&) = delete;
  Win32Printer& operator=(const Win32Printer&) = delete;

  bool open() override;
  bool write(std::string_view bytes) override;

 private:
  std::string path_;
  void* handle_ = nullptr;
};

}  // namespace netzwach::win32
