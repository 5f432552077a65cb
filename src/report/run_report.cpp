#include "report/run_report.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <memory>

#include "platform/posix/posix_file_system.h"
#include "platform/posix/retry_on_eintr.h"
#include "report/cp437_text.h"
#include "report/csv_report.h"
#include "report/html_report.h"
#include "report/json_report.h"
#include "report/locale_encoder.h"
#include "report/options.h"
#include "report/parted_read.h"
#include "report/prometheus_run.h"
#include "report/text_report.h"

namespace netzwach::report {

namespace {

constexpr const char* kProgram = "netzwach-auswertung: ";

/// Writes all of `bytes` to a descriptor; false once the other end is gone or the disk full.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done =
        posix::retry_on_eintr([&] { return ::write(fd, bytes.data(), bytes.size()); });
    if (done <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

LocalMinute now() {
  const std::time_t seconds = std::time(nullptr);
  std::tm fields{};
  localtime_r(&seconds, &fields);
  return LocalMinute{
      day_number(CivilDate{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday}),
      fields.tm_hour * 60 + fields.tm_min};
}

std::string write_failure_text(int error_number) {
  switch (error_number) {
    case ENOENT:
      return "Verzeichnis nicht gefunden";
    case EROFS:
      return "Datenträger schreibgeschützt";
    case ENOSPC:
    case EDQUOT:
      return "Datenträger voll";
    default:
      return read_failure_text(error_number);
  }
}

std::string unreadable(const std::string& name, const std::string& reason) {
  return std::string(kProgram) + "Die Datei \xE2\x80\x9E" + printable_name(name) +
         "\xE2\x80\x9C kann nicht gelesen werden: " + reason + ".\n";
}

}  // namespace

int run_report(const std::vector<std::string>& arguments) {
  std::signal(SIGPIPE, SIG_IGN);
  LocaleEncoder encoder(nl_langinfo(CODESET));
  const auto to_stderr = [&encoder](const std::string& text) {
    write_all(STDERR_FILENO, encoder.convert(text));
  };
  const ParsedOptions parsed = parse_options(arguments);
  if (!parsed.error.empty()) {
    to_stderr(kProgram + parsed.error + "\nHilfe: netzwach-auswertung --hilfe\n");
    return 2;
  }
  const Options& options = parsed.options;
  if (options.help) {
    write_all(STDOUT_FILENO, encoder.convert(help_text()));
    return 0;
  }
  if (options.version) {
    write_all(STDOUT_FILENO, std::string("netzwach-auswertung ") + kVersion + "\n");
    return 0;
  }

  if (options.format == Format::kPrometheus) {
    posix::PosixFileSystem files;
    return run_prometheus(
        PrometheusRun{options.prometheus_file, options.files,
                      [](std::string_view bytes) { return write_all(STDOUT_FILENO, bytes); },
                      to_stderr,
                      [&](const std::string& file, const std::string& reason) {
                        to_stderr(unreadable(file, reason));
                      }},
        files);
  }

  ReportSettings settings;
  settings.first_day = options.first_day;
  settings.last_day = options.last_day;
  settings.count_open = options.count_open;
  settings.now = now();
  SystemTimeRules rules;
  SharedTimeRules shared_rules;
  const unsigned threads = reading_threads();
  settings.threads = threads;
  int status = 0;
  bool stdout_open = true;
  const auto to_stdout = [&stdout_open](std::string_view bytes) {
    stdout_open = stdout_open && write_all(STDOUT_FILENO, bytes);
  };

  if (options.format == Format::kCsv) {
    Output out(to_stdout);
    CsvWriter::write_heading(out);
    for (const std::string& file : options.files) {
      std::string failure;
      if (!write_csv_rows(file, settings, threads, shared_rules, out, failure)) {
        out.flush();
        to_stderr(unreadable(file, failure));
        status = 1;
      }
    }
    return status;
  }

  BookSettings book{settings.first_day, settings.last_day, settings.count_open, settings.now};
  std::vector<std::unique_ptr<FileReport>> reports;
  std::vector<const FileReport*> shown;
  for (const std::string& file : options.files) {
    auto report = std::make_unique<FileReport>(file, book, rules);
    std::string failure;
    const bool whole = read_protocol_file_into(*report, threads, shared_rules, failure);
    if (!whole) {
      to_stderr(unreadable(file, failure));
      status = 1;
      report->read_failure = failure;
    }
    // A file that could not even be opened has no part in the report.
    if (whole || !report->book.days().empty() || !report->anomalies.empty()) {
      shown.push_back(report.get());
    }
    reports.push_back(std::move(report));
  }

  if (options.format == Format::kText) {
    Output out([&](std::string_view utf8) {
      if (encoder.identity()) {
        to_stdout(utf8);
      } else {
        to_stdout(encoder.convert(utf8));
      }
    });
    write_text_report(shown, settings, out);
  } else if (options.format == Format::kJson) {
    Output out(to_stdout);
    write_json_report(shown, settings, out);
  } else {
    const int fd = posix::retry_on_eintr([&] {
      return ::open(options.html_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY,
                    0666);
    });
    if (fd < 0) {
      to_stderr(std::string(kProgram) + "Die Seite \xE2\x80\x9E" +
                printable_name(options.html_file) +
                "\xE2\x80\x9C kann nicht geschrieben werden: " + write_failure_text(errno) + ".\n");
      return 1;
    }
    bool written = true;
    {
      Output out([&](std::string_view bytes) { written = written && write_all(fd, bytes); });
      write_html_report(shown, settings, out);
    }
    if (::close(fd) != 0 || !written) {
      to_stderr(std::string(kProgram) + "Die Seite \xE2\x80\x9E" +
                printable_name(options.html_file) + "\xE2\x80\x9C wurde nicht ganz geschrieben.\n");
      return 1;
    }
  }
  return status;
}

}  // namespace netzwach::report
