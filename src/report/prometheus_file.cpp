#include "report/prometheus_file.h"

#include <cstddef>
#include <span>

namespace netzwach::report {

using platform::FileError;

std::string temporary_name_for(const platform::PathStyle& paths, const std::string& target) {
  std::string name = ".";
  name += paths.last_part_of(target);
  name += ".neu";
  return paths.join(paths.directory_of(target), name);
}

namespace {

FileError write_whole(platform::FileSystem& files, platform::FileHandle handle,
                      std::string_view bytes) {
  const auto written = files.write(
      handle,
      std::span<const std::byte>(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
  if (!written.ok()) {
    return written.error;
  }
  return files.sync(handle);
}

}  // namespace

FileError replace_file(platform::FileSystem& files, const platform::PathStyle& paths,
                       const std::string& target, std::string_view bytes) {
  const std::string temporary = temporary_name_for(paths, target);
  auto created = files.create(temporary, 0644);
  if (created.error == FileError::Exists) {
    files.remove(temporary);
    created = files.create(temporary, 0644);
  }
  if (!created.ok()) {
    return created.error;
  }
  FileError error = write_whole(files, created.value, bytes);
  const FileError closed = files.close(created.value);
  if (error == FileError::None) {
    error = closed;
  }
  if (error == FileError::None) {
    error = files.rename(temporary, target);
  }
  if (error != FileError::None) {
    files.remove(temporary);
    return error;
  }
  // The rename is durable only once the folder that holds it is.
  const std::string folder = paths.directory_of(target);
  return files.sync_directory(folder.empty() ? "." : folder);
}

}  // namespace netzwach::report
