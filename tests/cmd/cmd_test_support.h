#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/output_streams.h"

namespace netzwach::testing {

/// What the interpreter wrote to standard output and standard error.
class StringStreams final : public platform::OutputStreams {
 public:
  bool write_output(std::string_view bytes) override {
    out.append(bytes);
    return true;
  }
  bool write_error(std::string_view bytes) override {
    err.append(bytes);
    return true;
  }

  std::string out;
  std::string err;
};

/// Every entry below `directory` by its relative name: a file's content, "<dir>" or the
/// target of a symbolic link after "->", so that a test can tell that nothing was touched.
std::map<std::string, std::string> snapshot(const std::filesystem::path& directory);

/// Bytes 0 to 255 again and again, `length` of them: NUL and 0x1A included.
std::string every_byte_value(std::size_t length);

}  // namespace netzwach::testing
