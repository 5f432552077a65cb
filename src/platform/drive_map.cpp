#include "platform/drive_map.h"

#include "platform/environment.h"

namespace netzwach::platform {
namespace {

std::optional<std::size_t> drive_index(char letter) {
  if (letter >= 'a' && letter <= 'z') {
    return static_cast<std::size_t>(letter - 'a');
  }
  if (letter >= 'A' && letter <= 'Z') {
    return static_cast<std::size_t>(letter - 'A');
  }
  return std::nullopt;
}

}  // namespace

DriveMap::DriveMap(const std::vector<std::string>& environment) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name = std::string("NETZWACH_DRIVE_") + letter;
    directories_[static_cast<std::size_t>(letter - 'A')] =
        environment_value(environment, name).value_or("");
  }
}

std::optional<std::string> DriveMap::directory(char letter) const {
  const auto index = drive_index(letter);
  if (!index || directories_[*index].empty()) {
    return std::nullopt;
  }
  return directories_[*index];
}

std::optional<char> drive_letter_of(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':' && drive_index(name[0])) {
    return name[0];
  }
  return std::nullopt;
}

}  // namespace netzwach::platform
