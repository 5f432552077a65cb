#include "report/round_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix/retry_on_eintr.h"
#include "report/parted_read.h"
#include "report/protocol_reader.h"

namespace netzwach::report {

std::size_t longest_line_kept(std::size_t part_bytes) {
  return std::max(part_bytes, std::size_t{1} << 20);
}

namespace {

// Splits whole lines into up to `most` parts of about equal size, each ending at a line end.
std::vector<std::string_view> split_at_line_ends(std::string_view text, std::size_t most,
                                                 std::size_t part_bytes) {
  std::vector<std::string_view> parts;
  const std::size_t count =
      std::clamp<std::size_t>((text.size() + part_bytes - 1) / part_bytes, 1, most);
  std::size_t start = 0;
  for (std::size_t i = 1; i <= count && start < text.size(); ++i) {
    std::size_t end = text.size();
    if (i < count) {
      const std::size_t newline = text.find('\n', std::max(start, text.size() * i / count));
      end = newline == std::string_view::npos ? text.size() : newline + 1;
    }
    parts.push_back(text.substr(start, end - start));
    start = end;
  }
  if (parts.empty()) {
    parts.emplace_back();
  }
  return parts;
}

// Reads into `buffer` from `have` on up to `size` bytes; false on a read error (errno set).
bool fill(int fd, std::string& buffer, std::size_t& have, std::size_t size, bool& at_end) {
  while (have < size) {
    const ssize_t got =
        posix::retry_on_eintr([&] { return ::read(fd, buffer.data() + have, size - have); });
    if (got < 0) {
      return false;
    }
    if (got == 0) {
      at_end = true;
      break;
    }
    have += static_cast<std::size_t>(got);
  }
  return true;
}

// One round of whole lines, read while the round before is parsed.
struct Round {
  std::string buffer;    // kept from round to round, only its first `size` bytes count
  std::size_t size = 0;  // whole lines (at the file's end, also its last unfinished one)
  bool last = false;     // the file ends with it

  std::string_view text() const { return {buffer.data(), size}; }
};

// Reads the lines of the next round; `carried` is the unfinished line the round before left.
class RoundReader {
 public:
  RoundReader(int fd, std::size_t round_bytes, std::size_t part_bytes)
      : fd_(fd), round_bytes_(round_bytes), part_bytes_(part_bytes) {}

  void next(Round& round) {
    const std::size_t kept = carried_.size();
    if (round.buffer.size() < kept + round_bytes_) {
      round.buffer.resize(kept + round_bytes_);
    }
    carried_.copy(round.buffer.data(), kept);
    std::size_t have = kept;
    if (!fill(fd_, round.buffer, have, kept + round_bytes_, at_end_)) {
      error_ = errno;
      at_end_ = true;  // what was read still counts, its last line as the file's last
    }
    std::string_view text(round.buffer.data(), have);
    if (skipping_) {
      const std::size_t newline = text.find('\n', kept);
      const std::size_t dropped = newline == std::string_view::npos ? have - kept : newline - kept;
      round.buffer.erase(kept, dropped);
      have -= dropped;
      skipping_ = newline == std::string_view::npos;
      text = std::string_view(round.buffer.data(), have);
    }
    // Whole lines now; the last, unfinished one waits for the next round.
    round.size = have;
    carried_.clear();
    if (!at_end_) {
      const std::size_t last_newline = text.rfind('\n');
      round.size = last_newline == std::string_view::npos ? 0 : last_newline + 1;
      carried_.assign(text.substr(round.size));
      if (carried_.size() > longest_line_kept(part_bytes_)) {
        // No record is that long; keep what a reader keeps of a line that crosses its reads.
        carried_.resize(ProtocolReader::kMaxKeptLine);
        skipping_ = true;
      }
    }
    round.last = at_end_;
  }
  int error() const { return error_; }

 private:
  int fd_;
  std::size_t round_bytes_;
  std::size_t part_bytes_;
  std::string carried_;
  bool at_end_ = false;
  bool skipping_ = false;  // the rest of an over-long line is dropped
  int error_ = 0;
};

// A file that is not a regular one (a pipe, a terminal) is read as a stream on the calling
// thread, a round ahead, and its rounds split at line ends.
class StreamRounds final : public RoundSource {
 public:
  StreamRounds(int fd, std::size_t parts, std::size_t part_bytes)
      : reader_(fd, part_bytes * parts, part_bytes), parts_(parts), part_bytes_(part_bytes) {}

  void begin_round() override {
    if (first_) {
      reader_.next(round_);
      first_ = false;
    } else {
      std::swap(round_, coming_);
    }
    views_ = split_at_line_ends(round_.text(), parts_, part_bytes_);
  }
  std::string_view part(std::size_t i) override {
    return i < views_.size() ? views_[i] : std::string_view();
  }
  std::size_t parts_that_count() override { return views_.size(); }
  bool last() const override { return round_.last; }
  void read_ahead() override {
    if (!round_.last) {
      reader_.next(coming_);
    }
  }
  int error() const override { return reader_.error(); }

 private:
  RoundReader reader_;
  std::size_t parts_;
  std::size_t part_bytes_;
  Round round_;
  Round coming_;
  std::vector<std::string_view> views_;
  bool first_ = true;
};

// Reads up to `size` bytes at `offset`; how many it got (fewer at the end), -1 on an error.
std::int64_t read_at(int fd, char* into, std::size_t size, std::uint64_t offset) {
  std::size_t have = 0;
  while (have < size) {
    const ssize_t got = posix::retry_on_eintr(
        [&] { return ::pread(fd, into + have, size - have, static_cast<off_t>(offset + have)); });
    if (got < 0) {
      return -1;
    }
    if (got == 0) {
      break;
    }
    have += static_cast<std::size_t>(got);
  }
  return static_cast<std::int64_t>(have);
}

// A regular file of a known size is read part by part, each on the thread that reads its lines:
// a part holds the lines that begin within its bytes. Bytes the file gains meanwhile wait for
// the next report.
class FileRangeRounds final : public RoundSource {
 public:
  FileRangeRounds(int fd, std::uint64_t size, std::size_t parts, std::size_t part_bytes)
      : fd_(fd), size_(size), part_bytes_(part_bytes), buffers_(parts), states_(parts) {}

  void begin_round() override {
    for (PartState& state : states_) {
      state = PartState{};
    }
  }
  std::string_view part(std::size_t i) override;
  std::size_t parts_that_count() override {
    std::size_t count = states_.size();
    for (std::size_t i = 0; i < states_.size(); ++i) {
      if (states_[i].end) {
        count = i + 1;
        last_ = true;
        error_ = states_[i].error;
        break;
      }
    }
    round_start_ += part_bytes_ * states_.size();
    return count;
  }
  bool last() const override { return last_; }
  void read_ahead() override {}
  int error() const override { return error_; }

 private:
  struct PartState {
    bool end = false;  // the file ends in this part, or could not be read further
    int error = 0;
  };
  static constexpr std::size_t kChunk = std::size_t{64} << 10;

  // Reads on after `length` bytes of the part's buffer (which began at `from`) up to the end
  // of the line that began at `line_start`; a line longer than is kept is cut.
  std::size_t finish_line(std::string& buffer, std::uint64_t from, std::size_t line_start,
                          std::size_t length, PartState& state) const;

  int fd_;
  std::uint64_t size_;
  std::size_t part_bytes_;
  std::vector<std::string> buffers_;
  std::vector<PartState> states_;
  std::uint64_t round_start_ = 0;
  bool last_ = false;
  int error_ = 0;
};

std::string_view FileRangeRounds::part(std::size_t i) {
  std::string& buffer = buffers_[i];
  PartState& state = states_[i];
  const std::uint64_t begin = round_start_ + part_bytes_ * i;
  if (begin >= size_) {
    state.end = true;
    return {};
  }
  // One byte before the part tells whether a line begins at its first byte.
  const std::uint64_t from = begin == 0 ? 0 : begin - 1;
  const std::uint64_t end = std::min<std::uint64_t>(begin + part_bytes_, size_);
  const auto wanted = static_cast<std::size_t>(end - from);
  if (buffer.size() < wanted) {
    buffer.resize(wanted);
  }
  const std::int64_t got = read_at(fd_, buffer.data(), wanted, from);
  if (got < 0) {
    state = PartState{true, errno};
    return {};
  }
  auto length = static_cast<std::size_t>(got);
  state.end = length < wanted || end == size_;
  std::size_t start = 0;
  if (begin > 0) {
    const std::size_t newline = std::string_view(buffer.data(), length).find('\n');
    if (newline == std::string_view::npos || newline + 1 >= length) {
      return {};  // no line begins here
    }
    start = newline + 1;
  }
  if (!state.end && buffer[length - 1] != '\n') {
    const std::size_t newline = std::string_view(buffer.data(), length).rfind('\n');
    const std::size_t line_start =
        newline == std::string_view::npos || newline < start ? start : newline + 1;
    length = finish_line(buffer, from, line_start, length, state);
  }
  return {buffer.data() + start, length - start};
}

std::size_t FileRangeRounds::finish_line(std::string& buffer, std::uint64_t from,
                                         std::size_t line_start, std::size_t length,
                                         PartState& state) const {
  const std::size_t longest = longest_line_kept(part_bytes_);
  bool cut = false;  // the line is cut; what follows up to its end is skipped
  for (;;) {
    const std::uint64_t at = from + length;
    if (at >= size_) {
      state.end = true;
      return length;
    }
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size_ - at));
    if (buffer.size() < length + wanted) {
      buffer.resize(length + wanted);
    }
    const std::int64_t got = read_at(fd_, buffer.data() + length, wanted, at);
    if (got <= 0) {
      state = PartState{true, got < 0 ? errno : 0};
      return length;
    }
    const std::string_view read(buffer.data() + length, static_cast<std::size_t>(got));
    const std::size_t newline = read.find('\n');
    if (newline != std::string_view::npos) {
      if (cut) {
        buffer[length] = '\n';
        return length + 1;
      }
      return length + newline + 1;
    }
    if (cut) {
      from += static_cast<std::uint64_t>(got);  // skipped, not kept
      continue;
    }
    length += static_cast<std::size_t>(got);
    if (length - line_start > longest) {
      // No record is that long; keep what a reader keeps of a line that crosses its reads.
      from += length - (line_start + ProtocolReader::kMaxKeptLine);
      length = line_start + ProtocolReader::kMaxKeptLine;
      cut = true;
    }
  }
}

}  // namespace

std::unique_ptr<RoundSource> make_round_source(int fd, std::size_t parts, std::size_t part_bytes) {
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    return std::make_unique<FileRangeRounds>(fd, static_cast<std::uint64_t>(info.st_size), parts,
                                             part_bytes);
  }
  return std::make_unique<StreamRounds>(fd, parts, part_bytes);
}

}  // namespace netzwach::report
