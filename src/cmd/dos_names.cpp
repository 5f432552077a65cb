#include "cmd/dos_names.h"

#include <vector>

#include "cmd/command_line.h"

namespace netzwach::cmd {
namespace {

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

}  // namespace

std::string resolve_part(const std::string& directory, const std::string& part,
                         platform::FileSystem& files, bool& ambiguous) {
  ambiguous = false;
  if (part == "." || part == "..") {
    return part;
  }
  const std::string prefix =
      directory.empty() || directory.back() == '/' ? directory : directory + "/";
  const auto exact = files.look_up(prefix + part, false);
  if (!exact.ok() || exact.value.kind != platform::NodeKind::Missing) {
    return part;
  }
  const auto listed = files.list_directory(directory.empty() ? "." : directory);
  if (!listed.ok()) {
    return part;
  }
  std::string found;
  for (const std::string& candidate : listed.value) {
    if (same_ignoring_case(candidate, part)) {
      if (!found.empty()) {
        ambiguous = true;
        return part;
      }
      found = candidate;
    }
  }
  return found.empty() ? part : found;
}

ResolvedName resolve_dos_name(std::string_view name, const platform::DriveMap& drives,
                              platform::FileSystem& files) {
  ResolvedName resolved;
  std::string base;
  if (const auto letter = platform::drive_letter_of(name)) {
    resolved.drive = {static_cast<char>(*letter >= 'a' ? *letter - 'a' + 'A' : *letter), ':'};
    const auto directory = drives.directory(*letter);
    if (!directory) {
      resolved.fault = NameFault::UnknownDrive;
      return resolved;
    }
    const auto found = files.look_up(*directory, true);
    if (!found.ok() || found.value.kind != platform::NodeKind::Directory) {
      resolved.fault = NameFault::DriveNotReady;
      return resolved;
    }
    base = *directory;
    if (base.back() != '/') {
      base.push_back('/');
    }
    name.remove_prefix(2);
    resolved.directory_form = true;  // a bare drive
  }
  if (!name.empty() && is_separator(name.front()) && base.empty()) {
    base.assign(1, '/');
  }

  std::vector<std::string> parts;
  std::string part;
  for (const char c : name) {
    if (is_separator(c)) {
      if (!part.empty()) {
        parts.push_back(std::move(part));
        part.clear();
      }
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) {
    parts.push_back(std::move(part));
  }
  resolved.directory_form = name.empty() ? resolved.directory_form : is_separator(name.back());

  std::string path = base;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    bool ambiguous = false;
    path += resolve_part(path, parts[i], files, ambiguous);
    if (ambiguous) {
      resolved.fault = NameFault::Ambiguous;
      return resolved;
    }
    if (i + 1 < parts.size()) {
      path.push_back('/');
    }
  }
  if (path.empty()) {
    path.assign(1, '.');
  }
  resolved.path = std::move(path);
  return resolved;
}

bool is_null_device(std::string_view name) {
  return same_ignoring_case(name, "nul") || same_ignoring_case(name, "nul:");
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string last_part_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace netzwach::cmd
