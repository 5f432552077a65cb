#include "report/prometheus_file.h"

#include <cstddef>
#include <span>

namespace netzwach::report {

using platform::FileError;

std::string temporary_name_for(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, base) + "." + target.substr(base) + ".neu";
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

FileError replace_file(platform::FileSystem& files, const std::string& target,
                       std::string_view bytes) {
  const std::string temporary = temporary_name_for(target);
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
  }
  return error;
}

}  // namespace netzwach::report
