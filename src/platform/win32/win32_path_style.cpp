#include "platform/win32/win32_path_style.h"

#include <windows.h>

#include <vector>

namespace netzwach::win32 {
namespace {

bool separator(char c) {
  return c == '\\' || c == '/';
}

// The length of what stands before the first part: "C:\", "C:", "\\server\share\", "\" or
// nothing.
std::size_t root_length(std::string_view path) {
  if (path.size() >= 2 && separator(path[0]) && separator(path[1])) {
    std::size_t at = 2;
    for (int parts = 0; parts < 2 && at < path.size(); ++parts) {
      while (at < path.size() && !separator(path[at])) {
        ++at;
      }
      if (at < path.size()) {
        ++at;
      }
    }
    return at;
  }
  std::size_t length = platform::drive_letter_of(path) ? 2 : 0;
  if (length < path.size() && separator(path[length])) {
    ++length;
  }
  return length;
}

}  // namespace

bool Win32PathStyle::drive_exists(char letter) const {
  const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
  return GetDriveTypeW(root) != DRIVE_NO_ROOT_DIR;
}

std::optional<std::string> Win32PathStyle::from_dos_name(std::string_view name,
                                                         const platform::DriveMap& drives) const {
  const auto letter = platform::drive_letter_of(name);
  if (!letter) {
    return std::string(name);
  }
  if (auto directory = drives.directory(*letter)) {
    name.remove_prefix(2);
    while (!name.empty() && separator(name.front())) {
      name.remove_prefix(1);
    }
    return name.empty() ? *directory : join(*directory, name);
  }
  if (!drive_exists(*letter)) {
    return std::nullopt;
  }
  return std::string(name);
}

std::string Win32PathStyle::join(std::string_view directory, std::string_view name) const {
  std::string path(directory);
  if (!path.empty() && !separator(path.back()) && path.back() != ':') {
    path.push_back('\\');
  }
  path += name;
  return path;
}

std::string Win32PathStyle::directory_of(std::string_view path) const {
  const std::size_t root = root_length(path);
  std::size_t end = path.size();
  while (end > root && !separator(path[end - 1])) {
    --end;
  }
  // The separator before the last part goes, unless it is the root's own.
  if (end > root) {
    --end;
  }
  return std::string(path.substr(0, end));
}

std::string Win32PathStyle::last_part_of(std::string_view path) const {
  const std::size_t root = root_length(path);
  std::size_t start = path.size();
  while (start > root && !separator(path[start - 1])) {
    --start;
  }
  return std::string(path.substr(start));
}

bool Win32PathStyle::is_absolute(std::string_view path) const {
  // "\x" and "C:x" both depend on a current directory (of the drive, or on it).
  if (path.size() >= 2 && separator(path[0]) && separator(path[1])) {
    return true;
  }
  return platform::drive_letter_of(path) && path.size() >= 3 && separator(path[2]);
}

std::string Win32PathStyle::normalised(std::string_view path) const {
  const std::size_t root = root_length(path);
  std::string result;
  for (const char c : path.substr(0, root)) {
    result.push_back(separator(c) ? '\\' : c);
  }
  std::vector<std::string_view> parts;
  std::string_view rest = path.substr(root);
  while (!rest.empty()) {
    std::size_t end = 0;
    while (end < rest.size() && !separator(rest[end])) {
      ++end;
    }
    const std::string_view part = rest.substr(0, end);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    if (part.empty() || part == ".") {
      continue;
    }
    if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else if (part != ".." || root == 0) {
      parts.push_back(part);  // ".." above a root stays at the root
    }
  }
  for (std::size_t index = 0; index < parts.size(); ++index) {
    if (index > 0) {
      result.push_back('\\');
    }
    result += parts[index];
  }
  return result;
}

bool Win32PathStyle::is_separator(char c) const {
  return separator(c);
}

std::string Win32PathStyle::program_file(std::string_view name) const {
  return std::string(name) + ".exe";
}

}  // namespace netzwach::win32
