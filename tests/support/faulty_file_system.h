#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace netzwach::testing {

/// The kinds of call of a file layer, for faults and for the record of calls.
enum class FileOp : uint8_t {
  Open,
  Read,
  Write,
  Seek,
  Truncate,
  Sync,
  Close,
  Info,
  LookUp,
  Rename,
  Remove,
  SyncDirectory,
  CurrentDirectory,
  ListDirectory,
  SetPermissions,
  SetOwner,
};

/// One change to the files, as a power-cut model replays it.
struct FileChange {
  enum class Kind : uint8_t { Write, Truncate, Sync, Create, Rename, Remove, SyncDirectory };
  Kind kind;
  std::string path;     ///< absolute; a handle's file by the name it has now
  std::string to;       ///< a rename's new name
  uint64_t offset = 0;  ///< a write's position, or a truncate's new length
  std::string bytes;    ///< what a write wrote
};

/// How long an armed fault lasts.
enum class Times : uint8_t { Once, FromThenOn };

/// A file layer over another one (the real files in a temporary directory, usually) that
///
/// - fails the n-th call of a kind with a chosen error, once or from then on; a fault counts
///   only the calls made after it was armed, and only those on the file it names, if any;
/// - cuts a write short: some of its bytes reach the file, then it reports a full disk;
/// - records every call with the absolute name of its file and its result;
/// - in power-cut mode, knows what a power cut would leave on disk, and leaves just that.
///
/// A failed call does not reach the layer below, with two exceptions that mirror the real
/// platform: a failed close still releases the handle, and a cut write still writes its
/// first bytes.
///
/// Power-cut model. What a file held when it was first met in power-cut mode counts as
/// durable. After that a name's content becomes durable only when its file is synced (which
/// makes its directory entry durable too, as Linux file systems do), and a create, rename or
/// remove becomes durable only when the directory is synced. `cut_power()` closes every
/// handle and puts each file that was met back into its durable state: its last synced
/// content, or absent. Contents are held in memory, so this mode is for small files.
///
/// Why a second model beside states_after_cut (power_cut_model.h): this one gives the one
/// state a cut now leaves when nothing that was not synced landed, and the layer goes on
/// working on it, so that a channel test can cut, look and carry on in a few lines. The other
/// replays a whole start's journal and gives every state a cut may leave (writes torn, renames
/// with or without their directory sync), which the start-again tests need and a channel test
/// does not. They differ in one rule on purpose: here a file's sync makes its directory entry
/// durable too (what ext4 and XFS do), there only the directory's sync does (all that POSIX
/// promises), so that the starts are tried against the stricter rule.
class FaultyFileSystem final : public platform::FileSystem {
 public:
  struct Call {
    FileOp op;
    std::string path;  ///< absolute; for handle calls the name the handle was opened by
    platform::FileError result;
  };

  explicit FaultyFileSystem(platform::FileSystem& inner) : inner_(inner) {}

  /// The `nth` call of `op` from now on (1: the next one) fails with `error`; with
  /// `Times::FromThenOn` so does every one after it. With `file` set, only calls on a file
  /// of that name (its last part) count.
  void fail(FileOp op, int nth, platform::FileError error, Times times = Times::Once,
            const std::string& file = {});
  /// The `nth` write from now on writes only its first `bytes_through` bytes and then
  /// reports `error` with that count. (A disk that stays full: `fail` the writes after it.)
  void cut_write(int nth, std::size_t bytes_through,
                 platform::FileError error = platform::FileError::NoSpace,
                 const std::string& file = {});
  /// Disarms every fault.
  void heal() { faults_.clear(); }

  const std::vector<Call>& calls() const { return calls_; }
  /// The calls of kind `op`, in order, optionally only those on a file named `file`.
  std::vector<Call> calls_of(FileOp op, const std::string& file = {}) const;

  /// From now on, every change to the files (write, truncate, sync, create, rename, remove,
  /// directory sync) is recorded in order.
  void start_journal() {
    journaling_ = true;
    journal_.clear();
  }
  const std::vector<FileChange>& journal() const { return journal_; }

  /// From now on, keep track of what a power cut would leave.
  void start_power_tracking();
  /// Loses what was not yet durable: see the class comment. Tracking goes on afterwards.
  void cut_power();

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
  /// Declines, so that the caller reads and writes and every byte passes the faults and the
  /// journal.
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
  struct Fault {
    FileOp op;
    int nth;
    platform::FileError error;
    Times times;
    std::string file;
    std::optional<std::size_t> bytes_through;  ///< a cut write
    int seen = 0;
  };

  /// What a power cut leaves of one name.
  struct Durable {
    std::optional<std::string> entry;   ///< what the name holds after a cut; nothing: absent
    std::optional<std::string> synced;  ///< the last synced content of the file now there
  };

  template <typename Open>
  platform::FileResult<platform::FileHandle> open_with(const std::string& name, bool creates,
                                                       Open&& open_inner);
  void note(FileChange change) {
    if (journaling_) {
      journal_.push_back(std::move(change));
    }
  }

  /// The fault that the call now made on `path` meets, if any.
  const Fault* meet(FileOp op, const std::string& path);
  platform::FileError record(FileOp op, const std::string& path, platform::FileError result);
  std::string absolute(const std::string& name);
  std::string path_of(platform::FileHandle file) const;

  void track(const std::string& path);
  std::optional<std::string> content_of(const std::string& path);
  void put_back(const std::string& path, const std::optional<std::string>& content);

  platform::FileSystem& inner_;
  std::vector<Fault> faults_;
  std::vector<Call> calls_;
  std::map<platform::FileHandle, std::string> handles_;
  bool tracking_ = false;
  std::map<std::string, Durable> durable_;
  bool journaling_ = false;
  std::vector<FileChange> journal_;
};

}  // namespace netzwach::testing
