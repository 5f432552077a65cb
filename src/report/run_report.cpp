#include "report/run_report.h"

#include <memory>

#include "report/format_rows.h"
#include "report/local_time_rules.h"
#include "report/options.h"
#include "report/protocol_file.h"

namespace netzwach::report {

namespace {

LocalMinute now(platform::Clock& clock) {
  const platform::LocalMoment moment = clock.local(clock.now());
  return LocalMinute{day_number(CivilDate{moment.date.year, moment.date.month, moment.date.day}),
                     moment.time.hour * 60 + moment.time.minute};
}

// Reads every protocol into the format's writer and writes its output; returns the exit code.
int write_report(const FormatRow& row, const Options& options, const ReportSettings& settings,
                 ReportPlatform& machine, const ErrorText& to_stderr) {
  const TargetMachine target_machine{machine.files, machine.paths, machine.streams, machine.encoder,
                                     to_stderr};
  const std::unique_ptr<ReportTarget> target = row.target(target_machine, options);
  ZoneDays rules(machine.clock);
  bool unreadable = false;
  {
    Output out([&target](std::string_view bytes) { target->write(bytes); });
    const std::unique_ptr<FormatWriter> writer = row.writer(
        WriterContext{settings, rules, machine.files, machine.paths, machine.clock, out});
    for (const std::string& file : options.files) {
      ReaderSink* sink = writer->sink_for(file);
      if (sink == nullptr) {
        continue;
      }
      const std::string failure = read_protocol_file(machine.files, file, *sink);
      writer->file_read(failure);
      if (!failure.empty()) {
        // What was written of the files before stands before the message.
        out.flush();
        to_stderr(file_message("Datei", file, "kann nicht gelesen werden: " + failure));
        unreadable = true;
      }
    }
    writer->finish();
  }
  const bool written = target->finish();
  return (unreadable && row.unreadable_fails) || !written ? 1 : 0;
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
    to_stderr(std::string(kProgramPrefix) + parsed.error +
              "\nHilfe: netzwach-auswertung --hilfe\n");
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

  ReportSettings settings = options.settings;
  settings.now = now(machine.clock);
  settings.version = version;
  return write_report(format_row(options.format), options, settings, machine, to_stderr);
}

}  // namespace netzwach::report
