#include "files/file_name.h"

#include <filesystem>

#include "services/run_time_error.h"

namespace netzwach {

bool has_forbidden_character(std::string_view name) {
  constexpr std::string_view kForbidden = "*?\"+,:;<=>[]|";
  if (platform::drive_letter_of(name)) {
    name.remove_prefix(2);
  }
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || kForbidden.find(c) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

ResolvedName resolve_file_name(std::string_view name, platform::FileSystem& files,
                               const platform::DriveMap& drives) {
  auto translated = platform::translate_dos_name(name, drives);
  if (!translated) {
    raise_error(error::kDeviceUnavailable);
  }
  if (has_forbidden_character(name)) {
    raise_error(error::kBadFileName);
  }
  std::filesystem::path path(*translated);
  if (path.is_relative()) {
    const auto current = files.current_directory();
    if (!current.ok()) {
      raise_error(error::kDeviceUnavailable);
    }
    path = std::filesystem::path(current.value) / path;
  }
  return {path.string(), path.lexically_normal().string()};
}

std::string directory_of(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

}  // namespace netzwach
