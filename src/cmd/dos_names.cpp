/*
 * Turns a DOS name into a path by walking it from left to right. resolve_dos_name first settles
 * the starting point (a drive's root, the root or the current directory), then splits the rest at
 * slashes and hands each part to resolve_part together with the path built so far. The files are
 * asked again at each step, so the result holds only for the moment of the call.
 */
#include "cmd/dos_names.h"

#include <vector>

#include "cmd/command_line.h"

namespace netzwach::cmd {
namespace {

/// The current directory, by the one name both Linux and Windows give it.
constexpr std::string_view kCurrentDirectory = ".";

// A DOS name separates its parts with either slash.
bool is_dos_separator(char c) {
  return c == '\\' || c == '/';
}

}  // namespace

std::string resolve_part(const std::string& directory, const std::string& part,
                         const platform::PathStyle& paths, platform::FileSystem& files,
                         bool& ambiguous) {
  ambiguous = false;
  if (part == "." || part == "..") {
    return part;
  }
  const auto exact = files.look_up(paths.join(directory, part), false);
  // The directory is listed only when the look-up succeeded and found nothing; a failed look-up
  // leaves the name as written, so the later file operation meets the error itself.
  if (!exact.ok() || exact.value.kind != platform::NodeKind::Missing) {
    return part;
  }
  const auto listed =
      files.list_directory(directory.empty() ? std::string(kCurrentDirectory) : directory);
  if (!listed.ok()) {
    return part;
  }
  std::string found;
  for (const std::string& candidate : listed.value) {
    if (same_ignoring_case(candidate, part)) {
      // A second match ends the search, since picking either would depend on the listing's order:
      // for "BRIEF.TXT" beside "Brief.txt" and "brief.txt", neither is taken.
      if (!found.empty()) {
        ambiguous = true;
        return part;
      }
      found = candidate;
    }
  }
  return found.empty() ? part : found;
}

MatchedName resolve_dos_name(std::string_view name, const platform::DriveMap& drives,
                             const platform::PathStyle& paths, platform::FileSystem& files) {
  MatchedName resolved;
  std::string path;  // the platform's path so far: a drive's root, the root, or nothing
  if (const auto letter = platform::drive_letter_of(name)) {
    resolved.drive = {static_cast<char>(*letter >= 'a' ? *letter - 'a' + 'A' : *letter), ':'};
    // Which drives exist is the platform's to say: the drive map's, and on some a machine's own.
    auto root = paths.from_dos_name(name.substr(0, 2), drives);
    if (!root) {
      resolved.fault = NameFault::UnknownDrive;
      return resolved;
    }
    const auto found = files.look_up(*root, true);
    if (!found.ok() || found.value.kind != platform::NodeKind::Directory) {
      resolved.fault = NameFault::DriveNotReady;
      return resolved;
    }
    path = std::move(*root);
    // What follows the colon is walked from the drive's root, so "a:x" and "a:\x" give the same
    // path.
    name.remove_prefix(2);
    resolved.directory_form = true;  // a bare drive
  } else if (!name.empty() && is_dos_separator(name.front())) {
    path = paths.from_dos_name(name.substr(0, 1), drives).value_or("");
  }

  std::vector<std::string> parts;
  std::string part;
  for (const char c : name) {
    if (is_dos_separator(c)) {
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
  // An empty rest keeps the earlier value: "a:" stays true, "a:x" becomes false, "a:x\" true
  // again.
  resolved.directory_form = name.empty() ? resolved.directory_form : is_dos_separator(name.back());

  for (const std::string& each : parts) {
    bool ambiguous = false;
    const std::string matched = resolve_part(path, each, paths, files, ambiguous);
    if (ambiguous) {
      resolved.fault = NameFault::Ambiguous;
      return resolved;
    }
    // Joining the matched spelling lets the next part be sought in the directory that exists:
    // "DATEN\x" continues in "Daten" if that is its name on disk.
    path = paths.join(path, matched);
  }
  resolved.path = path.empty() ? std::string(kCurrentDirectory) : std::move(path);
  return resolved;
}

bool is_null_device(std::string_view name) {
  return same_ignoring_case(name, "nul") || same_ignoring_case(name, "nul:");
}

}  // namespace netzwach::cmd
