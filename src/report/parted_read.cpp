#include "report/parted_read.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

#include "platform/posix/retry_on_eintr.h"
#include "report/file_report.h"
#include "report/reader_context.h"
#include "report/thread_team.h"

namespace netzwach::report {

namespace {

// Beyond this, a round of parts outgrows what the rest of the work can use.
constexpr unsigned kMostThreads = 64;

std::uint64_t count_lines(std::string_view text) {
  return static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
}

// Splits whole lines into up to `most` parts of about equal size, each ending at a line end.
std::vector<std::string_view> split_at_line_ends(std::string_view text, unsigned most,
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

}  // namespace

unsigned reading_threads() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int count = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
  return std::clamp<unsigned>(static_cast<unsigned>(count), 1, kMostThreads);
}

namespace {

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
      if (carried_.size() > std::max(part_bytes_, kPartBytes)) {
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

}  // namespace

bool read_protocol_file_in_parts(const std::string& path, unsigned threads, const PartHooks& hooks,
                                 std::string& failure, std::size_t part_bytes) {
  const int fd = open_protocol_file(path, failure);
  if (fd < 0) {
    return false;
  }
  threads = std::clamp<unsigned>(threads, 1, kMostThreads);
  part_bytes = std::max<std::size_t>(part_bytes, 1);
  RoundReader reader_of_rounds(fd, part_bytes * threads, part_bytes);
  ThreadTeam team(threads);
  ReaderContext context;
  std::uint64_t periods = 0;
  // The parts of the round before are handed on while those of the next are read.
  std::vector<std::unique_ptr<PartWork>> done;
  std::vector<std::uint64_t> done_before;
  const ThreadTeam::Job share = [&](std::size_t member) {
    if (hooks.share) {
      hooks.share(DoneParts{done, done_before}, member, team.size());
    }
  };
  const auto hand_on = [&] {
    for (std::size_t i = 0; i < done.size(); ++i) {
      hooks.take(*done[i], done_before[i]);
    }
  };
  Round round;
  Round coming;
  reader_of_rounds.next(round);
  for (;;) {
    const std::vector<std::string_view> parts =
        split_at_line_ends(round.text(), threads, part_bytes);
    std::vector<std::uint64_t> lines(parts.size());
    team.run([&](std::size_t i) {
      if (i < parts.size()) {
        lines[i] = count_lines(parts[i]);
      }
    });
    std::vector<ReaderContext> contexts{context};
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      contexts.push_back(context_after(contexts.back(), parts[i], lines[i]));
    }
    std::vector<std::unique_ptr<PartWork>> works;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      works.push_back(hooks.make());
    }
    std::vector<std::uint64_t> found(parts.size());
    const bool last_round = round.last;
    const ThreadTeam::Job parse = [&](std::size_t i) {
      if (i < parts.size()) {
        ProtocolReader reader(works[i]->sink());
        resume_reader(reader, contexts[i]);
        reader.feed(parts[i]);
        if (last_round && i + 1 == parts.size()) {
          reader.finish();
        }
        found[i] = reader.periods();
      }
      if (!done.empty()) {
        share(i);
      }
    };
    team.start(parse);
    hand_on();
    if (!last_round) {
      reader_of_rounds.next(coming);
    }
    team.wait();
    done = std::move(works);
    done_before.clear();
    for (const std::uint64_t count : found) {
      done_before.push_back(periods);
      periods += count;
    }
    if (last_round) {
      break;
    }
    context = context_after(contexts.back(), parts.back(), lines.back());
    std::swap(round, coming);
  }
  team.start(share);
  hand_on();
  team.wait();
  done.clear();
  done_before.clear();
  team.run(share);
  ::close(fd);
  if (reader_of_rounds.error() != 0) {
    failure = read_failure_text(reader_of_rounds.error());
    return false;
  }
  return true;
}

}  // namespace netzwach::report
