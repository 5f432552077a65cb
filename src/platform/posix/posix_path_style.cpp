#include "platform/posix/posix_path_style.h"

#include <filesystem>

namespace netzwach::posix {

std::optional<std::string> PosixPathStyle::from_dos_name(std::string_view name,
                                                         const platform::DriveMap& drives) const {
  std::string path;
  if (const auto letter = platform::drive_letter_of(name)) {
    auto directory = drives.directory(*letter);
    if (!directory) {
      return std::nullopt;
    }
    path = std::move(*directory);
    name.remove_prefix(2);
    if (path.empty() || path.back() != '/') {
      path.push_back('/');
    }
    // The drive's root and its current directory are both its directory.
    while (!name.empty() && (name.front() == '\\' || name.front() == '/')) {
      name.remove_prefix(1);
    }
  }
  for (const char c : name) {
    path.push_back(c == '\\' ? '/' : c);
  }
  return path;
}

std::string PosixPathStyle::join(std::string_view directory, std::string_view name) const {
  std::string path(directory);
  if (!path.empty() && path.back() != '/') {
    path.push_back('/');
  }
  path += name;
  return path;
}

std::string PosixPathStyle::directory_of(std::string_view path) const {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    return {};
  }
  return std::string(slash == 0 ? path.substr(0, 1) : path.substr(0, slash));
}

std::string PosixPathStyle::last_part_of(std::string_view path) const {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool PosixPathStyle::is_absolute(std::string_view path) const {
  return path.starts_with('/');
}

std::string PosixPathStyle::normalised(std::string_view path) const {
  return std::filesystem::path(path).lexically_normal().string();
}

bool PosixPathStyle::is_separator(char c) const {
  return c == '/';
}

std::string PosixPathStyle::program_file(std::string_view name) const {
  return std::string(name);
}

}  // namespace netzwach::posix
