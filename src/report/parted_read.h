#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/protocol_reader.h"

namespace netzwach::report {

/// What one part of a file read on several threads finds.
class PartWork {
 public:
  virtual ~PartWork() = default;
  virtual ReaderSink& sink() = 0;
};

/// The parts of a round, handed on: each with the number of the file's periods before it.
struct DoneParts {
  const std::vector<std::unique_ptr<PartWork>>& works;
  const std::vector<std::uint64_t>& periods_before;
};

struct PartHooks {
  /// A fresh work for the next part; called on the calling thread.
  std::function<std::unique_ptr<PartWork>()> make;
  /// Hands a finished part on, in the order of the file, on the calling thread;
  /// `periods_before` periods of the file came before the part's first.
  std::function<void(PartWork& work, std::uint64_t periods_before)> take;
  /// If `shards` is not 0, also takes a round's parts shard by shard (0 .. shards - 1), on the
  /// reading threads at once while `take` runs: what belongs to a shard must be its own.
  /// Called once more for each shard with no parts when the file is done.
  std::size_t shards = 0;
  std::function<void(const DoneParts& parts, std::size_t shard)> share;
};

/// Reads a protocol file in parts split at line ends, on `threads` threads, each part by its own
/// reader that starts where the one before would have been; the result is that of one reader
/// over the whole file. The parts are read in rounds of kPartsPerThread parts per thread, each
/// thread taking the next part that no other has taken; a round is handed on while the next
/// is read, so no more than two rounds are held at a time. Returns false (and sets `failure`) when
/// the file cannot be opened or read; what was read still counts. `part_bytes` is the size of a
/// part (tests make it small to split files everywhere).
inline constexpr std::size_t kPartBytes = std::size_t{256} << 10;
inline constexpr unsigned kPartsPerThread = 4;
bool read_protocol_file_in_parts(const std::string& path, unsigned threads, const PartHooks& hooks,
                                 std::string& failure, std::size_t part_bytes = kPartBytes);

/// How many threads to read with: the processors this process may use.
unsigned reading_threads();

}  // namespace netzwach::report
