#include "report/prometheus_file.h"

#include <cstddef>
#include <span>

#include "platform/replace_file.h"

namespace netzwach::report {

using platform::FileError;

std::string temporary_name_for(const platform::PathStyle& paths, const std::string& target) {
  std::string name = ".";
  name += paths.last_part_of(target);
  name += ".neu";
  return paths.join(paths.directory_of(target), name);
}

FileError replace_file(platform::FileSystem& files, const platform::PathStyle& paths,
                       const std::string& target, std::string_view bytes) {
  const std::string temporary = temporary_name_for(paths, target);
  return platform::replace_file(
             files, paths, target, temporary, [&] { return files.create(temporary, 0644); },
             [&](platform::FileHandle into) {
               return files
                   .write(into, std::span<const std::byte>(
                                    reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()))
                   .error;
             })
      .error;
}

}  // namespace netzwach::report
