/*
 * Turns a DOS-style name into an absolute path, plus the forms used for comparing names and
 * finding the directory.
 */
#include "files/file_name.h"

#include "services/run_time_error.h"

namespace netzwach {

bool has_forbidden_character(std::string_view name) {
  constexpr std::string_view kForbidden = "*?\"+,:;<=>[]|";
  if (platform::drive_letter_of(name)) {
    // The drive colon would otherwise count as forbidden: "C:A.TXT" is checked as "A.TXT".
    name.remove_prefix(2);
  }
  for (const char c : name) {
    // The cast keeps bytes from 0x80 up from looking negative, and so like control bytes, where
    // char is signed.
    if (static_cast<unsigned char>(c) < 0x20 || kForbidden.find(c) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

AbsoluteName resolve_file_name(std::string_view name, platform::FileSystem& files,
                               const platform::PathStyle& paths, const platform::DriveMap& drives) {
  auto path = paths.from_dos_name(name, drives);
  if (!path) {
    raise_error(error::kDeviceUnavailable);
  }
  if (has_forbidden_character(name)) {
    raise_error(error::kBadFileName);
  }
  if (!paths.is_absolute(*path)) {
    const auto current = files.current_directory();
    if (!current.ok()) {
      raise_error(error::kDeviceUnavailable);
    }
    path = paths.join(current.value, *path);
  }
  return {*path, paths.normalised(*path), paths.directory_of(*path)};
}

}  // namespace netzwach
