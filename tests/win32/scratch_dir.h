#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace netzwach::win32::testing {

/// A fresh directory under the temporary folder, removed with all it holds at the end; the
/// process works in it meanwhile.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// The name of `name` inside the directory, as the platform takes names (UTF-8).
  std::string name(std::string_view file) const;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

std::string read_whole(const std::filesystem::path& file);
void write_whole(const std::filesystem::path& file, std::string_view bytes);

}  // namespace netzwach::win32::testing
