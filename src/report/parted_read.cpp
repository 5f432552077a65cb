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
#include "report/threads.h"

namespace netzwach::report {

namespace {

constexpr unsigned kMostThreads = 8;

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

// Fills `buffer` up to `size` bytes; false on a read error (errno set).
bool fill(int fd, std::string& buffer, std::size_t size, bool& at_end) {
  std::size_t have = buffer.size();
  buffer.resize(size);
  while (have < size) {
    const ssize_t got =
        posix::retry_on_eintr([&] { return ::read(fd, buffer.data() + have, size - have); });
    if (got < 0) {
      buffer.resize(have);
      return false;
    }
    if (got == 0) {
      at_end = true;
      break;
    }
    have += static_cast<std::size_t>(got);
  }
  buffer.resize(have);
  return true;
}

}  // namespace

unsigned reading_threads() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int count = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
  return std::clamp<unsigned>(static_cast<unsigned>(count), 1, kMostThreads);
}

bool read_protocol_file_in_parts(const std::string& path, unsigned threads, const PartHooks& hooks,
                                 std::string& failure, std::size_t part_bytes) {
  const int fd = open_protocol_file(path, failure);
  if (fd < 0) {
    return false;
  }
  threads = std::clamp<unsigned>(threads, 1, kMostThreads);
  part_bytes = std::max<std::size_t>(part_bytes, 1);
  const std::size_t round = part_bytes * threads;
  ReaderContext context;
  std::uint64_t periods = 0;
  // The parts of the round before are handed on while those of the next are read.
  std::vector<std::unique_ptr<PartWork>> done;
  std::vector<std::uint64_t> done_found;
  const auto hand_on = [&] {
    for (std::size_t i = 0; i < done.size(); ++i) {
      hooks.take(*done[i], periods);
      periods += done_found[i];
    }
    done.clear();
  };
  std::string buffer;
  std::string next;
  bool at_end = false;
  bool skipping = false;  // the rest of an over-long line is dropped
  bool ok = true;
  while (ok && !at_end) {
    const std::size_t kept = buffer.size();
    if (!fill(fd, buffer, round + kept, at_end)) {
      failure = read_failure_text(errno);
      ok = false;
      at_end = true;  // what was read still counts, its last line as the file's last
    }
    if (skipping) {
      const std::size_t newline = buffer.find('\n', kept);
      buffer.erase(kept, newline == std::string::npos ? buffer.size() - kept : newline - kept);
      skipping = newline == std::string::npos;
    }
    // Whole lines now; the last, unfinished one waits for the next round.
    const std::size_t last_newline = buffer.rfind('\n');
    const std::size_t whole =
        at_end ? buffer.size() : (last_newline == std::string::npos ? 0 : last_newline + 1);
    next.assign(buffer, whole);
    if (!at_end && next.size() > std::max(part_bytes, kPartBytes)) {
      // No record is that long; keep what a reader keeps of a line that crosses its reads.
      next.resize(ProtocolReader::kMaxKeptLine);
      skipping = true;
    }
    const std::vector<std::string_view> parts =
        split_at_line_ends(std::string_view(buffer).substr(0, whole), threads, part_bytes);

    std::vector<std::uint64_t> lines(parts.size());
    run_on_threads(parts.size(), [&](std::size_t i) { lines[i] = count_lines(parts[i]); });
    std::vector<ReaderContext> contexts{context};
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      contexts.push_back(context_after(contexts.back(), parts[i], lines[i]));
    }
    std::vector<std::unique_ptr<PartWork>> works;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      works.push_back(hooks.make());
    }
    std::vector<std::uint64_t> found(parts.size());
    {
      std::vector<std::jthread> readers;
      for (std::size_t i = 0; i < parts.size(); ++i) {
        readers.emplace_back([&, i] {
          ProtocolReader reader(works[i]->sink());
          resume_reader(reader, contexts[i]);
          reader.feed(parts[i]);
          if (at_end && i + 1 == parts.size()) {
            reader.finish();
          }
          found[i] = reader.periods();
        });
      }
      hand_on();
    }  // the readers are joined here
    done = std::move(works);
    done_found = std::move(found);
    if (!at_end) {
      context = context_after(contexts.back(), parts.back(), lines.back());
    }
    buffer.swap(next);
  }
  hand_on();
  ::close(fd);
  return ok;
}

}  // namespace netzwach::report
