#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace netzwach::testing {

/// The real file layer with faults put in: from the n-th call of an operation on, that call
/// fails with a chosen error and does nothing.
class FailingFileSystem final : public platform::FileSystem {
 public:
  enum class Operation { Open, Create, Read, Write, Sync, Close, Rename, Remove, SyncDirectory };

  explicit FailingFileSystem(platform::FileSystem& real) : real_(real) {}

  /// Fails `operation` with `error` from its `nth` call on (counted from 1).
  void fail(Operation operation, platform::FileError error, int nth = 1) {
    faults_[operation] = {nth, error};
  }
  int calls(Operation operation) const {
    const auto found = calls_.find(operation);
    return found == calls_.end() ? 0 : found->second;
  }

  platform::FileResult<platform::FileHandle> open(const std::string& name, platform::Access access,
                                                  platform::Disposition disposition) override {
    const Operation operation =
        disposition == platform::Disposition::CreateNew ? Operation::Create : Operation::Open;
    if (const auto error = fault(operation); error != platform::FileError::None) {
      return {-1, error};
    }
    return real_.open(name, access, disposition);
  }
  platform::FileResult<std::size_t> read(platform::FileHandle file,
                                         std::span<std::byte> into) override {
    if (const auto error = fault(Operation::Read); error != platform::FileError::None) {
      return {0, error};
    }
    return real_.read(file, into);
  }
  platform::FileResult<std::size_t> write(platform::FileHandle file,
                                          std::span<const std::byte> bytes) override {
    if (const auto error = fault(Operation::Write); error != platform::FileError::None) {
      return {0, error};
    }
    return real_.write(file, bytes);
  }
  platform::FileResult<uint64_t> seek(platform::FileHandle file, int64_t offset,
                                      platform::SeekFrom from) override {
    return real_.seek(file, offset, from);
  }
  platform::FileError truncate(platform::FileHandle file, uint64_t length) override {
    return real_.truncate(file, length);
  }
  platform::FileError sync(platform::FileHandle file) override {
    return or_real(Operation::Sync, [&] { return real_.sync(file); });
  }
  platform::FileError close(platform::FileHandle file) override {
    // A failing close still releases the handle.
    const platform::FileError real_error = real_.close(file);
    const platform::FileError error = fault(Operation::Close);
    return error != platform::FileError::None ? error : real_error;
  }
  platform::FileResult<platform::NodeInfo> info(platform::FileHandle file) override {
    return real_.info(file);
  }
  platform::FileResult<platform::NodeInfo> look_up(const std::string& name, bool follow) override {
    return real_.look_up(name, follow);
  }
  platform::FileError rename(const std::string& from, const std::string& to) override {
    return or_real(Operation::Rename, [&] { return real_.rename(from, to); });
  }
  platform::FileError remove(const std::string& name) override {
    return or_real(Operation::Remove, [&] { return real_.remove(name); });
  }
  platform::FileError sync_directory(const std::string& name) override {
    return or_real(Operation::SyncDirectory, [&] { return real_.sync_directory(name); });
  }
  platform::FileResult<std::string> current_directory() override {
    return real_.current_directory();
  }
  platform::FileResult<std::vector<std::string>> list_directory(const std::string& name) override {
    return real_.list_directory(name);
  }

 private:
  struct Fault {
    int nth = 0;
    platform::FileError error = platform::FileError::None;
  };

  platform::FileError fault(Operation operation) {
    const int call = ++calls_[operation];
    const auto found = faults_.find(operation);
    if (found == faults_.end() || call < found->second.nth) {
      return platform::FileError::None;
    }
    return found->second.error;
  }
  template <typename Call>
  platform::FileError or_real(Operation operation, Call call) {
    const platform::FileError error = fault(operation);
    return error != platform::FileError::None ? error : call();
  }

  platform::FileSystem& real_;
  std::map<Operation, Fault> faults_;
  std::map<Operation, int> calls_;
};

}  // namespace netzwach::testing
