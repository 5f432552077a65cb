#pragma once

#include <map>

#include "platform/file_system.h"

namespace netzwach::posix {

/// The file services on POSIX calls. Every descriptor is close-on-exec; interrupted calls
/// and short writes are retried, never reported.
class PosixFileSystem final : public platform::FileSystem {
 public:
  platform::FileResult<platform::FileHandle> open(const std::string& name, platform::Access access,
                                                  platform::Disposition disposition) override;
  platform::FileResult<platform::FileHandle> open_regular(
      const std::string& name, platform::Access access, platform::Disposition disposition) override;
  platform::FileResult<platform::FileHandle> create(const std::string& name,
                                                    uint32_t permissions) override;
  platform::FileResult<std::size_t> read(platform::FileHandle file,
                                         std::span<std::byte> into) override;
  platform::FileResult<std::size_t> write(platform::FileHandle file,
                                          std::span<const std::byte> bytes) override;
  platform::FileResult<std::size_t> transfer(platform::FileHandle from, platform::FileHandle to,
                                             std::size_t most) override;
  platform::FileResult<uint64_t> seek(platform::FileHandle file, int64_t offset,
                                      platform::SeekFrom from) override;
  platform::FileError truncate(platform::FileHandle file, uint64_t length) override;
  platform::FileError sync(platform::FileHandle file) override;
  platform::FileError set_permissions(platform::FileHandle file, uint32_t permissions) override;
  platform::FileError set_owner(platform::FileHandle file, uint32_t owner, uint32_t group) override;
  platform::FileError close(platform::FileHandle file) override;
  platform::FileResult<platform::NodeInfo> info(platform::FileHandle file) override;
  platform::FileResult<platform::NodeInfo> look_up(const std::string& name, bool follow) override;
  platform::FileError rename(const std::string& from, const std::string& to) override;
  platform::FileError remove(const std::string& name) override;
  platform::FileError sync_directory(const std::string& name) override;
  platform::FileResult<std::string> current_directory() override;
  platform::FileResult<std::vector<std::string>> list_directory(const std::string& name) override;
  std::string group_name(uint32_t group) override;

 private:
  /// The size of each open file whose inode has changed in nothing but its times since it
  /// was opened: its sync needs only the bytes (fdatasync) while the size stays the same.
  std::map<platform::FileHandle, uint64_t> settled_size_;
};

/// The platform's reason for an errno value.
platform::FileError file_error_from_errno(int error_number);

}  // namespace netzwach::posix
