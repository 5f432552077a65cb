// Throughput of the working-time report's parts on a generated century of one machine (about
// 4 MB): the reader alone, the text report and the CSV rows, with the local time zone's rules.
// scripts/bench-report measures the whole program against the build before it.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/posix/posix_clock.h"
#include "protocol_generator.h"
#include "report/csv_report.h"
#include "report/file_report.h"
#include "report/local_time_rules.h"
#include "report/protocol_reader.h"
#include "report/text_report.h"

namespace {

using namespace netzwach::report;

// The text is built on the first call and kept until the program ends. The benchmarks call this
// before their timed loops, so generating it is not measured, and the fixed seed gives them all
// the same input.
const std::string& century() {
  static const std::string bytes = [] {
    std::string out;
    netzwach::bench::ProtocolGenerator(7).machine(out, 1990, 100);
    return out;
  }();
  return bytes;
}

// Does almost nothing per period, so that the measured time is the reader's own; the count gives
// the loop a result to keep.
struct CountingSink final : ReaderSink {
  std::size_t periods = 0;
  void period(const Period&) override { ++periods; }
  void anomaly(const Anomaly&) override {}
};

// Hands the reader pieces of 1 MiB, cut without regard to line ends, so the reader has to carry a
// line across two calls. `substr` shortens the last piece. `finish` must come last, as it tells
// the reader that no more bytes follow.
void feed_in_pieces(ProtocolReader& reader, const std::string& bytes) {
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    reader.feed(std::string_view(bytes).substr(at, kPiece));
  }
  reader.finish();
}

void BM_ReadProtocol(benchmark::State& state) {
  const std::string& bytes = century();
  for ([[maybe_unused]] auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    CountingSink sink;
    // A reader takes one file up to `finish`, so each iteration makes a new one.
    ProtocolReader reader(sink);
    feed_in_pieces(reader, bytes);
    benchmark::DoNotOptimize(sink.periods);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadProtocol)->Unit(benchmark::kMillisecond);

void BM_TextReport(benchmark::State& state) {
  const std::string& bytes = century();
  // Clock and rules are set up once, outside the loop, and serve all iterations.
  netzwach::posix::PosixClock clock;
  ZoneDays rules(clock);
  for ([[maybe_unused]] auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    // The collector fills the report while the reader runs; the text is written only after the
    // whole protocol has been read.
    FileReport report("NETZWACH.DAT", BookSettings{}, rules);
    FileCollector collector(report);
    ProtocolReader reader(collector);
    feed_in_pieces(reader, bytes);
    std::size_t size = 0;
    Output out([&size](std::string_view piece) { size += piece.size(); });
    write_text_report({&report}, ReportSettings{}, out);
    // Flushed before `size` is used, so that output still held back is counted too.
    out.flush();
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_TextReport)->Unit(benchmark::kMillisecond);

void BM_CsvReport(benchmark::State& state) {
  const std::string& bytes = century();
  netzwach::posix::PosixClock clock;
  ZoneDays rules(clock);
  for ([[maybe_unused]] auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    std::size_t size = 0;
    Output out([&size](std::string_view piece) { size += piece.size(); });
    // The writer is itself the reader's sink, with no report collected in between, so `out` must
    // exist before the reading starts.
    CsvWriter writer("NETZWACH.DAT", ReportSettings{}, rules, out);
    ProtocolReader reader(writer);
    feed_in_pieces(reader, bytes);
    out.flush();
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_CsvReport)->Unit(benchmark::kMillisecond);

}  // namespace
