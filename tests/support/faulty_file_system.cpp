#include "faulty_file_system.h"

#include <filesystem>

#include "bytes_of.h"

namespace netzwach::testing {

using platform::FileError;
using platform::FileHandle;
using platform::FileResult;
using platform::NodeInfo;

namespace {

std::string last_part(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

std::string parent_of(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

/// A directory's name without a trailing slash, to compare with `parent_of`.
std::string directory_key(const std::string& path) {
  const std::filesystem::path directory(path);
  return (directory.has_filename() ? directory : directory.parent_path()).string();
}

}  // namespace

void FaultyFileSystem::fail(FileOp op, int nth, FileError error, Times times,
                            const std::string& file) {
  faults_.push_back({op, nth, error, times, file, std::nullopt});
}

void FaultyFileSystem::cut_write(int nth, std::size_t bytes_through, FileError error,
                                 const std::string& file) {
  faults_.push_back({FileOp::Write, nth, error, Times::Once, file, bytes_through});
}

std::vector<FaultyFileSystem::Call> FaultyFileSystem::calls_of(FileOp op,
                                                               const std::string& file) const {
  std::vector<Call> found;
  for (const Call& call : calls_) {
    if (call.op == op && (file.empty() || last_part(call.path) == file)) {
      found.push_back(call);
    }
  }
  return found;
}

const FaultyFileSystem::Fault* FaultyFileSystem::meet(FileOp op, const std::string& path) {
  const Fault* met = nullptr;
  for (Fault& fault : faults_) {
    if (fault.op != op || (!fault.file.empty() && last_part(path) != fault.file)) {
      continue;
    }
    ++fault.seen;
    const bool due = fault.times == Times::Once ? fault.seen == fault.nth : fault.seen >= fault.nth;
    if (due && met == nullptr) {
      met = &fault;
    }
  }
  return met;
}

FileError FaultyFileSystem::record(FileOp op, const std::string& path, FileError result) {
  calls_.push_back({op, path, result});
  return result;
}

std::string FaultyFileSystem::absolute(const std::string& name) {
  std::filesystem::path path(name);
  if (path.is_relative()) {
    path = std::filesystem::path(inner_.current_directory().value) / path;
  }
  return path.lexically_normal().string();
}

std::string FaultyFileSystem::path_of(FileHandle file) const {
  const auto found = handles_.find(file);
  return found != handles_.end() ? found->second : std::string();
}

template <typename Open>
FileResult<FileHandle> FaultyFileSystem::open_with(const std::string& name, bool creates,
                                                   Open&& open_inner) {
  const std::string path = absolute(name);
  if (const Fault* fault = meet(FileOp::Open, path)) {
    return {-1, record(FileOp::Open, path, fault->error)};
  }
  track(path);
  const auto opened = open_inner();
  if (opened.ok()) {
    handles_[opened.value] = path;
    if (creates) {
      note({FileChange::Kind::Create, path, {}, 0, {}});
      if (tracking_) {
        durable_[path].synced = "";  // a new file that is never synced is empty after a cut
      }
    }
  }
  record(FileOp::Open, path, opened.error);
  return opened;
}

FileResult<FileHandle> FaultyFileSystem::open(const std::string& name, platform::Access access,
                                              platform::Disposition disposition) {
  return open_with(name, disposition == platform::Disposition::CreateNew,
                   [&] { return inner_.open(name, access, disposition); });
}

FileResult<FileHandle> FaultyFileSystem::open_regular(const std::string& name,
                                                      platform::Access access,
                                                      platform::Disposition disposition) {
  return open_with(name, disposition == platform::Disposition::CreateNew,
                   [&] { return inner_.open_regular(name, access, disposition); });
}

FileResult<FileHandle> FaultyFileSystem::create(const std::string& name, uint32_t permissions) {
  return open_with(name, true, [&] { return inner_.create(name, permissions); });
}

FileResult<std::size_t> FaultyFileSystem::read(FileHandle file, std::span<std::byte> into) {
  const std::string path = path_of(file);
  if (const Fault* fault = meet(FileOp::Read, path)) {
    return {0, record(FileOp::Read, path, fault->error)};
  }
  const auto result = inner_.read(file, into);
  record(FileOp::Read, path, result.error);
  return result;
}

FileResult<std::size_t> FaultyFileSystem::transfer(FileHandle /*from*/, FileHandle /*to*/,
                                                   std::size_t /*most*/) {
  return {0, FileError::Other};
}

FileResult<std::size_t> FaultyFileSystem::write(FileHandle file, std::span<const std::byte> bytes) {
  const std::string path = path_of(file);
  if (const Fault* fault = meet(FileOp::Write, path)) {
    std::size_t through = 0;
    if (fault->bytes_through) {
      const auto part = bytes.first(std::min(*fault->bytes_through, bytes.size()));
      const auto position = inner_.seek(file, 0, platform::SeekFrom::Current);
      through = inner_.write(file, part).value;
      if (through > 0) {
        note({FileChange::Kind::Write,
              path,
              {},
              position.value,
              std::string(reinterpret_cast<const char*>(part.data()), through)});
      }
    }
    return {through, record(FileOp::Write, path, fault->error)};
  }
  const auto position = inner_.seek(file, 0, platform::SeekFrom::Current);
  const auto result = inner_.write(file, bytes);
  if (result.value > 0) {
    note({FileChange::Kind::Write,
          path,
          {},
          position.value,
          std::string(reinterpret_cast<const char*>(bytes.data()), result.value)});
  }
  record(FileOp::Write, path, result.error);
  return result;
}

FileResult<uint64_t> FaultyFileSystem::seek(FileHandle file, int64_t offset,
                                            platform::SeekFrom from) {
  const std::string path = path_of(file);
  if (const Fault* fault = meet(FileOp::Seek, path)) {
    return {0, record(FileOp::Seek, path, fault->error)};
  }
  const auto result = inner_.seek(file, offset, from);
  record(FileOp::Seek, path, result.error);
  return result;
}

FileError FaultyFileSystem::truncate(FileHandle file, uint64_t length) {
  const std::string path = path_of(file);
  if (const Fault* fault = meet(FileOp::Truncate, path)) {
    return record(FileOp::Truncate, path, fault->error);
  }
  const FileError result = inner_.truncate(file, length);
  if (result == FileError::None) {
    note({FileChange::Kind::Truncate, path, {}, length, {}});
  }
  return record(FileOp::Truncate, path, result);
}

FileError FaultyFileSystem::sync(FileHandle file) {
  const std::string path = path_of(file);
  if (const Fault* fault = meet(FileOp::Sync, path)) {
    return record(FileOp::Sync, path, fault->error);
  }
  const FileError result = inner_.sync(file);
  if (result == FileError::None) {
    note({FileChange::Kind::Sync, path, {}, 0, {}});
  }
  if (result == FileError::None && tracking_ && durable_.contains(path)) {
    const auto content = content_of(path);
    durable_[path] = {content, content};
  }
  return record(FileOp::Sync, path, result);
}

FileError FaultyFileSystem::set_permissions(FileHandle file, uint32_t permissions) {
  const std::string path = path_of(file);
  if (const Fault* fault = meet(FileOp::SetPermissions, path)) {
    return record(FileOp::SetPermissions, path, fault->error);
  }
  return record(FileOp::SetPermissions, path, inner_.set_permissions(file, permissions));
}

FileError FaultyFileSystem::set_owner(FileHandle file, uint32_t owner, uint32_t group) {
  const std::string path = path_of(file);
  if (const Fault* fault = meet(FileOp::SetOwner, path)) {
    return record(FileOp::SetOwner, path, fault->error);
  }
  return record(FileOp::SetOwner, path, inner_.set_owner(file, owner, group));
}

FileError FaultyFileSystem::close(FileHandle file) {
  const std::string path = path_of(file);
  const Fault* fault = meet(FileOp::Close, path);
  const FileError result = inner_.close(file);  // released whatever the close reports
  handles_.erase(file);
  return record(FileOp::Close, path, fault != nullptr ? fault->error : result);
}

FileResult<NodeInfo> FaultyFileSystem::info(FileHandle file) {
  const std::string path = path_of(file);
  if (const Fault* fault = meet(FileOp::Info, path)) {
    return {{}, record(FileOp::Info, path, fault->error)};
  }
  const auto result = inner_.info(file);
  record(FileOp::Info, path, result.error);
  return result;
}

FileResult<NodeInfo> FaultyFileSystem::look_up(const std::string& name, bool follow) {
  const std::string path = absolute(name);
  if (const Fault* fault = meet(FileOp::LookUp, path)) {
    return {{}, record(FileOp::LookUp, path, fault->error)};
  }
  const auto result = inner_.look_up(name, follow);
  record(FileOp::LookUp, path, result.error);
  return result;
}

FileError FaultyFileSystem::rename(const std::string& from, const std::string& to) {
  const std::string from_path = absolute(from);
  const std::string to_path = absolute(to);
  if (const Fault* fault = meet(FileOp::Rename, from_path)) {
    return record(FileOp::Rename, from_path, fault->error);
  }
  track(from_path);
  track(to_path);
  const FileError result = inner_.rename(from, to);
  if (result == FileError::None) {
    note({FileChange::Kind::Rename, from_path, to_path, 0, {}});
    for (auto& [handle, path] : handles_) {
      if (path == from_path) {
        path = to_path;
      }
    }
    if (tracking_) {
      durable_[to_path].synced = durable_[from_path].synced;
      durable_[from_path].synced.reset();
    }
  }
  return record(FileOp::Rename, from_path, result);
}

FileError FaultyFileSystem::remove(const std::string& name) {
  const std::string path = absolute(name);
  if (const Fault* fault = meet(FileOp::Remove, path)) {
    return record(FileOp::Remove, path, fault->error);
  }
  track(path);
  const FileError result = inner_.remove(name);
  if (result == FileError::None) {
    note({FileChange::Kind::Remove, path, {}, 0, {}});
  }
  if (result == FileError::None && tracking_) {
    durable_[path].synced.reset();
  }
  return record(FileOp::Remove, path, result);
}

FileError FaultyFileSystem::sync_directory(const std::string& name) {
  const std::string path = absolute(name);
  if (const Fault* fault = meet(FileOp::SyncDirectory, path)) {
    return record(FileOp::SyncDirectory, path, fault->error);
  }
  const FileError result = inner_.sync_directory(name);
  if (result == FileError::None) {
    note({FileChange::Kind::SyncDirectory, directory_key(path), {}, 0, {}});
    // The entries are durable now: each name holds what its file last synced, or is gone.
    for (auto& [file, durable] : durable_) {
      if (parent_of(file) == directory_key(path)) {
        durable.entry = content_of(file).has_value() ? durable.synced : std::nullopt;
      }
    }
  }
  return record(FileOp::SyncDirectory, path, result);
}

FileResult<std::string> FaultyFileSystem::current_directory() {
  if (const Fault* fault = meet(FileOp::CurrentDirectory, {})) {
    return {{}, record(FileOp::CurrentDirectory, {}, fault->error)};
  }
  auto result = inner_.current_directory();
  record(FileOp::CurrentDirectory, result.value, result.error);
  return result;
}

FileResult<std::vector<std::string>> FaultyFileSystem::list_directory(const std::string& name) {
  const std::string path = absolute(name);
  if (const Fault* fault = meet(FileOp::ListDirectory, path)) {
    return {{}, record(FileOp::ListDirectory, path, fault->error)};
  }
  auto result = inner_.list_directory(name);
  record(FileOp::ListDirectory, path, result.error);
  return result;
}

std::string FaultyFileSystem::group_name(uint32_t group) {
  return inner_.group_name(group);
}

void FaultyFileSystem::start_power_tracking() {
  tracking_ = true;
  durable_.clear();
}

void FaultyFileSystem::track(const std::string& path) {
  if (tracking_ && !durable_.contains(path)) {
    const auto content = content_of(path);
    durable_[path] = {content, content};
  }
}

std::optional<std::string> FaultyFileSystem::content_of(const std::string& path) {
  const auto opened =
      inner_.open(path, platform::Access::Read, platform::Disposition::OpenExisting);
  if (!opened.ok()) {
    return std::nullopt;
  }
  std::string content;
  std::byte chunk[4096];
  for (;;) {
    const auto got = inner_.read(opened.value, chunk);
    if (!got.ok() || got.value == 0) {
      break;
    }
    content.append(reinterpret_cast<const char*>(chunk), got.value);
  }
  inner_.close(opened.value);
  return content;
}

void FaultyFileSystem::put_back(const std::string& path,
                                const std::optional<std::string>& content) {
  if (!content) {
    inner_.remove(path);
    return;
  }
  auto opened = inner_.open(path, platform::Access::Write, platform::Disposition::OpenExisting);
  if (!opened.ok()) {
    opened = inner_.open(path, platform::Access::Write, platform::Disposition::CreateNew);
  }
  if (!opened.ok()) {
    return;
  }
  inner_.truncate(opened.value, 0);
  inner_.write(opened.value, bytes_of(*content));
  inner_.close(opened.value);
}

void FaultyFileSystem::cut_power() {
  for (const auto& [handle, path] : handles_) {
    inner_.close(handle);
  }
  handles_.clear();
  for (const auto& [path, durable] : durable_) {
    put_back(path, durable.entry);
  }
  durable_.clear();
}

}  // namespace netzwach::testing
