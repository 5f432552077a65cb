#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace netzwach::testing {

/// A fresh directory for one test, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  /// The whole name of `file` inside the directory as the platform layers take names: UTF-8.
  std::string name(std::string_view file) const;

 private:
  std::filesystem::path path_;
};

/// Makes `directory` the current directory for the life of the object.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& directory);
  ~CurrentDirectory();
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

/// The whole content of a file, or an empty string when it does not exist.
std::string read_file(const std::filesystem::path& file);
/// Replaces the content of `file` with `bytes`.
void write_file(const std::filesystem::path& file, std::string_view bytes);
/// Replaces the content of `target` with that of `source`, which must exist. (mingw's
/// std::filesystem::copy_file refuses to overwrite an existing target.)
void copy_over(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace netzwach::testing
