// Throughput of the working-time report on a generated century of one machine (about 4 MB):
// the reader alone, the text report and the CSV rows, also read from a file in parts on several
// threads. scripts/bench-report compares the whole program with wc -l on 100 MB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include <string>

#include "protocol_generator.h"
#include "report/csv_report.h"
#include "report/file_report.h"
#include "report/protocol_reader.h"
#include "report/text_report.h"

namespace {

using namespace netzwach::report;

const std::string& century() {
  static const std::string bytes = [] {
    std::string out;
    netzwach::bench::ProtocolGenerator(7).machine(out, 1990, 100);
    return out;
  }();
  return bytes;
}

struct SteadyRules final : LocalTimeRules {
  bool steady(DayNumber, int, int) override { return true; }
};

struct CountingSink final : ReaderSink {
  std::size_t periods = 0;
  void period(const Period&) override { ++periods; }
  void anomaly(const Anomaly&) override {}
};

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
    ProtocolReader reader(sink);
    feed_in_pieces(reader, bytes);
    benchmark::DoNotOptimize(sink.periods);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadProtocol)->Unit(benchmark::kMillisecond);

void BM_TextReport(benchmark::State& state) {
  const std::string& bytes = century();
  SystemTimeRules rules;
  for ([[maybe_unused]] auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    FileReport report("NETZWACH.DAT", BookSettings{}, rules);
    FileCollector collector(report);
    ProtocolReader reader(collector);
    feed_in_pieces(reader, bytes);
    std::size_t size = 0;
    Output out([&size](std::string_view piece) { size += piece.size(); });
    write_text_report({&report}, ReportSettings{}, out);
    out.flush();
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_TextReport)->Unit(benchmark::kMillisecond);

void BM_CsvReport(benchmark::State& state) {
  const std::string& bytes = century();
  SystemTimeRules rules;
  for ([[maybe_unused]] auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    std::size_t size = 0;
    Output out([&size](std::string_view piece) { size += piece.size(); });
    CsvWriter writer("NETZWACH.DAT", ReportSettings{}, rules, out);
    ProtocolReader reader(writer);
    feed_in_pieces(reader, bytes);
    out.flush();
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_CsvReport)->Unit(benchmark::kMillisecond);

// The same century from a file, read in parts on the threads the program would use.
// Removed again when the benchmarks end.
struct TempFile {
  std::string path;
  ~TempFile() {
    if (!path.empty()) {
      unlink(path.c_str());
    }
  }
};

const std::string& century_file() {
  static const TempFile file{[] {
    std::string name = "/tmp/report_bench_XXXXXX";
    const int fd = mkstemp(name.data());
    const std::string& bytes = century();
    const bool written =
        fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (fd >= 0) {
      close(fd);
    }
    return written ? name : std::string();
  }()};
  return file.path;
}

void BM_CsvReportInParts(benchmark::State& state) {
  const std::string& path = century_file();
  SharedTimeRules rules;
  const unsigned threads = reading_threads();
  for ([[maybe_unused]] auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    std::size_t size = 0;
    Output out([&size](std::string_view piece) { size += piece.size(); });
    std::string failure;
    write_csv_rows(path, ReportSettings{}, threads, rules, out, failure);
    out.flush();
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(century().size()));
  state.counters["threads"] = threads;
}
BENCHMARK(BM_CsvReportInParts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextReportInParts(benchmark::State& state) {
  const std::string& path = century_file();
  SharedTimeRules shared;
  SystemTimeRules rules;
  ReportSettings settings;
  settings.threads = reading_threads();
  for ([[maybe_unused]] auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    FileReport report(path, BookSettings{}, rules);
    std::string failure;
    read_protocol_file_into(report, settings.threads, shared, failure);
    std::size_t size = 0;
    Output out([&size](std::string_view piece) { size += piece.size(); });
    write_text_report({&report}, settings, out);
    out.flush();
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(century().size()));
  state.counters["threads"] = settings.threads;
}
BENCHMARK(BM_TextReportInParts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
