#pragma once

#include "platform/file_system.h"

namespace netzwach::win32 {

/// The file services on the Win32 API. Files are opened without sharing restrictions, so that
/// a reader of a file (an editor, a backup) never stops the program; handles are never
/// inherited by the programs it starts.
class Win32FileSystem final : public platform::FileSystem {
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
};

}  // namespace netzwach::win32
