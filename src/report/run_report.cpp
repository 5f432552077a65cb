#include "report/run_report.h"

#include <memory>

#include "report/cp437_text.h"
#include "report/csv_report.h"
#include "report/file_report.h"
#include "report/html_report.h"
#include "report/json_report.h"
#include "report/local_time_rules.h"
#include "report/options.h"
#include "report/prometheus_run.h"
#include "report/protocol_file.h"
#include "report/text_report.h"

namespace netzwach::report {

namespace {

constexpr const char* kProgram = "netzwach-auswertung: ";

LocalMinute now(platform::Clock& clock) {
  const platform::LocalMoment moment = clock.local(clock.now());
  return LocalMinute{day_number(CivilDate{moment.date.year, moment.date.month, moment.date.day}),
                     moment.time.hour * 60 + moment.time.minute};
}

std::string unreadable(const std::string& name, const std::string& reason) {
  return std::string(kProgram) + "Die Datei \xE2\x80\x9E" + printable_name(name) +
         "\xE2\x80\x9C kann nicht gelesen werden: " + reason + ".\n";
}

std::string page_failure(const std::string& name, const std::string& what) {
  return std::string(kProgram) + "Die Seite \xE2\x80\x9E" + printable_name(name) + "\xE2\x80\x9C " +
         what + ".\n";
}

// Opens the page for writing, made anew or emptied; a pipe or a device is written as it is.
platform::FileResult<platform::FileHandle> open_page(platform::FileSystem& files,
                                                     const std::string& name) {
  platform::FileResult<platform::FileHandle> opened =
      files.open(name, platform::Access::Write, platform::Disposition::OpenExisting);
  if (opened.error == platform::FileError::NotFound) {
    return files.create(name, 0666);
  }
  if (!opened.ok()) {
    return opened;
  }
  const platform::FileResult<platform::NodeInfo> info = files.info(opened.value);
  if (info.ok() && info.value.kind == platform::NodeKind::File) {
    const platform::FileError cut = files.truncate(opened.value, 0);
    if (cut != platform::FileError::None) {
      files.close(opened.value);
      return {-1, cut};
    }
  }
  return opened;
}

}  // namespace

int run_report(const std::vector<std::string>& arguments, const std::string& version,
               ReportPlatform machine) {
  platform::TextEncoder& encoder = machine.encoder;
  const auto to_stderr = [&](const std::string& text) {
    machine.streams.write_error(encoder.encode(text));
  };
  const ParsedOptions parsed = parse_options(arguments, machine.default_file);
  if (!parsed.error.empty()) {
    to_stderr(kProgram + parsed.error + "\nHilfe: netzwach-auswertung --hilfe\n");
    return 2;
  }
  const Options& options = parsed.options;
  if (options.help) {
    machine.streams.write_output(encoder.encode(help_text()));
    return 0;
  }
  if (options.version) {
    machine.streams.write_output("netzwach-auswertung " + version + "\n");
    return 0;
  }

  if (options.format == Format::kPrometheus) {
    return run_prometheus(
        PrometheusRun{options.prometheus_file, options.files, version,
                      [&](std::string_view bytes) { return machine.streams.write_output(bytes); },
                      to_stderr,
                      [&](const std::string& file, const std::string& reason) {
                        to_stderr(unreadable(file, reason));
                      }},
        machine.files, machine.paths, machine.clock);
  }

  ReportSettings settings;
  settings.first_day = options.first_day;
  settings.last_day = options.last_day;
  settings.count_open = options.count_open;
  settings.now = now(machine.clock);
  settings.together = options.together;
  settings.version = version;
  ZoneDays rules(machine.clock);
  int status = 0;
  bool stdout_open = true;
  const auto to_stdout = [&](std::string_view bytes) {
    stdout_open = stdout_open && machine.streams.write_output(bytes);
  };

  if (options.format == Format::kCsv) {
    Output out(to_stdout);
    CsvWriter::write_heading(out);
    for (const std::string& file : options.files) {
      CsvWriter writer(file, settings, rules, out);
      const std::string failure = read_protocol_file(machine.files, file, writer);
      if (!failure.empty()) {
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
    FileCollector collector(*report);
    const std::string failure = read_protocol_file(machine.files, file, collector);
    if (!failure.empty()) {
      to_stderr(unreadable(file, failure));
      status = 1;
      report->read_failure = failure;
    }
    // A file that could not even be opened has no part in the report.
    if (failure.empty() || !report->book.days().empty() || !report->anomalies.empty()) {
      shown.push_back(report.get());
    }
    reports.push_back(std::move(report));
  }

  if (options.format == Format::kText) {
    // Only the text takes the platform's line end: the other formats are the same everywhere.
    const std::string_view line_end = encoder.line_end();
    Output out([&](std::string_view utf8) {
      std::string text = encoder.takes_utf8() ? std::string(utf8) : encoder.encode(utf8);
      if (line_end != "\n") {
        std::string ended;
        for (const char c : text) {
          if (c == '\n') {
            ended += line_end;
          } else {
            ended.push_back(c);
          }
        }
        text = std::move(ended);
      }
      to_stdout(text);
    });
    write_text_report(shown, settings, out);
  } else if (options.format == Format::kJson) {
    Output out(to_stdout);
    write_json_report(shown, settings, out);
  } else {
    platform::FileSystem& files = machine.files;
    const platform::FileResult<platform::FileHandle> page = open_page(files, options.html_file);
    if (!page.ok()) {
      to_stderr(page_failure(options.html_file,
                             "kann nicht geschrieben werden: " + write_failure_text(page.error)));
      return 1;
    }
    bool written = true;
    {
      Output out([&](std::string_view bytes) {
        written =
            written &&
            files.write(page.value, std::as_bytes(std::span(bytes.data(), bytes.size()))).ok();
      });
      write_html_report(shown, settings, out);
    }
    if (files.close(page.value) != platform::FileError::None || !written) {
      to_stderr(page_failure(options.html_file, "wurde nicht ganz geschrieben"));
      return 1;
    }
  }
  return status;
}

}  // namespace netzwach::report
