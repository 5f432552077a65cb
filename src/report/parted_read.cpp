#include "report/parted_read.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "report/file_report.h"
#include "report/reader_context.h"
#include "report/round_source.h"
#include "report/thread_team.h"

namespace netzwach::report {

namespace {

// Beyond this, a round of parts outgrows what the rest of the work can use.
constexpr unsigned kMostThreads = 64;

std::uint64_t count_lines(std::string_view text) {
  return static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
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
  const std::size_t per_round = std::size_t{threads} * kPartsPerThread;
  const std::unique_ptr<RoundSource> source = make_round_source(fd, per_round, part_bytes);
  ThreadTeam team(threads);
  ReaderContext context;
  std::uint64_t periods = 0;
  // The parts of the round before are handed on while those of the next are read.
  std::vector<std::unique_ptr<PartWork>> done;
  std::vector<std::uint64_t> done_before;
  std::atomic<std::size_t> next_shard{0};
  const auto share = [&] {
    for (std::size_t shard = next_shard++; shard < hooks.shards; shard = next_shard++) {
      hooks.share(DoneParts{done, done_before}, shard);
    }
  };
  const ThreadTeam::Job share_all = [&](std::size_t) { share(); };
  const auto hand_on = [&] {
    for (std::size_t i = 0; i < done.size(); ++i) {
      hooks.take(*done[i], done_before[i]);
    }
  };
  std::vector<std::string_view> parts(per_round);
  std::vector<std::uint64_t> lines(per_round);
  for (;;) {
    source->begin_round();
    std::atomic<std::size_t> next_read{0};
    team.run([&](std::size_t) {
      for (std::size_t i = next_read++; i < per_round; i = next_read++) {
        parts[i] = source->part(i);
        lines[i] = count_lines(parts[i]);
      }
    });
    const std::size_t count = source->parts_that_count();
    std::vector<ReaderContext> contexts{context};
    for (std::size_t i = 0; i + 1 < count; ++i) {
      contexts.push_back(context_after(contexts.back(), parts[i], lines[i]));
    }
    std::vector<std::unique_ptr<PartWork>> works;
    for (std::size_t i = 0; i < count; ++i) {
      works.push_back(hooks.make());
    }
    std::vector<std::uint64_t> found(count);
    const bool last_round = source->last();
    std::atomic<std::size_t> next_part{0};
    next_shard = done.empty() ? hooks.shards : 0;
    const ThreadTeam::Job parse = [&](std::size_t) {
      for (std::size_t i = next_part++; i < count; i = next_part++) {
        ProtocolReader reader(works[i]->sink());
        resume_reader(reader, contexts[i]);
        reader.feed(parts[i]);
        if (last_round && i + 1 == count) {
          reader.finish();
        }
        found[i] = reader.periods();
      }
      share();
    };
    team.start(parse);
    hand_on();
    source->read_ahead();
    team.wait();
    done = std::move(works);
    done_before.clear();
    for (const std::uint64_t found_in_part : found) {
      done_before.push_back(periods);
      periods += found_in_part;
    }
    if (last_round) {
      break;
    }
    context = context_after(contexts.back(), parts[count - 1], lines[count - 1]);
  }
  next_shard = 0;
  team.start(share_all);
  hand_on();
  team.wait();
  done.clear();
  done_before.clear();
  next_shard = 0;
  team.run(share_all);
  ::close(fd);
  if (source->error() != 0) {
    failure = read_failure_text(source->error());
    return false;
  }
  return true;
}

}  // namespace netzwach::report
