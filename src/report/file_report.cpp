#include "report/file_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/posix/retry_on_eintr.h"

namespace netzwach::report {

void FileCollector::anomaly(const Anomaly& anomaly) {
  if (anomaly.near_day && !report_.book.in_range(*anomaly.near_day)) {
    return;
  }
  if (anomaly.near_day) {
    report_.book.mark(*anomaly.near_day);
  }
  if (report_.anomalies.size() < FileReport::kKeptAnomalies) {
    report_.anomalies.push_back(anomaly);
  } else {
    ++report_.anomalies_not_kept;
  }
}

void absorb_all_but_days(FileReport& report, FileReport& later) {
  report.book.absorb_tally(later.book);
  for (Anomaly& anomaly : later.anomalies) {
    if (report.anomalies.size() < FileReport::kKeptAnomalies) {
      report.anomalies.push_back(std::move(anomaly));
    } else {
      ++report.anomalies_not_kept;
    }
  }
  report.anomalies_not_kept += later.anomalies_not_kept;
}

namespace {

// One part's own report, with its own cache of the time zone's rules.
class CollectorPart final : public PartWork {
 public:
  CollectorPart(const std::string& name, BookSettings settings, SharedTimeRules& rules,
                std::size_t shards)
      : rules_(rules), report_(name, settings, rules_, shards), collector_(report_) {}
  ReaderSink& sink() override { return collector_; }
  FileReport& report() { return report_; }

 private:
  ThreadTimeRules rules_;
  FileReport report_;
  FileCollector collector_;
};

}  // namespace

bool read_protocol_file_into(FileReport& report, unsigned threads, SharedTimeRules& rules,
                             std::string& failure, std::size_t part_bytes) {
  const BookSettings settings = report.book.settings();
  // The days are taken in on the reading threads, a shard of them at a time.
  const std::size_t shards = std::size_t{std::max(1U, threads)} * kPartsPerThread;
  report.book = DayBook(settings, report.book.rules(), shards);
  PartHooks hooks;
  hooks.make = [&] {
    return std::make_unique<CollectorPart>(report.name, settings, rules, shards);
  };
  hooks.take = [&](PartWork& work, std::uint64_t) {
    absorb_all_but_days(report, static_cast<CollectorPart&>(work).report());
  };
  hooks.shards = shards;
  hooks.share = [&](const DoneParts& parts, std::size_t shard) {
    if (parts.works.empty()) {
      report.book.order_shard(shard);
    }
    for (std::size_t i = 0; i < parts.works.size(); ++i) {
      report.book.absorb_shard(shard, static_cast<CollectorPart&>(*parts.works[i]).report().book,
                               parts.periods_before[i]);
    }
  };
  return read_protocol_file_in_parts(report.name, threads, hooks, failure, part_bytes);
}

std::string read_failure_text(int error_number) {
  switch (error_number) {
    case ENOENT:
      return "Datei nicht gefunden";
    case EACCES:
    case EPERM:
      return "Zugriff verweigert";
    case EISDIR:
      return "ist ein Verzeichnis";
    case EIO:
      return "Lesefehler auf dem Datenträger";
    case ENOTDIR:
      return "Pfad nicht gefunden";
    case ENAMETOOLONG:
      return "Name zu lang";
    case ELOOP:
      return "zu viele symbolische Verknüpfungen";
    default:
      return std::string("Lesefehler (") + std::strerror(error_number) + ")";
  }
}

int open_protocol_file(const std::string& path, std::string& failure) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    failure = read_failure_text(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    failure = read_failure_text(EISDIR);
    return -1;
  }
  return fd;
}

bool read_protocol_file(const std::string& path, ReaderSink& sink, std::string& failure) {
  const int fd = open_protocol_file(path, failure);
  if (fd < 0) {
    return false;
  }
  ProtocolReader reader(sink);
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  const std::unique_ptr<char[]> buffer(new char[kChunk]);
  bool ok = true;
  for (;;) {
    const ssize_t got = posix::retry_on_eintr([&] { return ::read(fd, buffer.get(), kChunk); });
    if (got < 0) {
      failure = read_failure_text(errno);
      ok = false;
      break;
    }
    if (got == 0) {
      break;
    }
    reader.feed(std::string_view(buffer.get(), static_cast<std::size_t>(got)));
  }
  reader.finish();
  ::close(fd);
  return ok;
}

}  // namespace netzwach::report
