#include "report/prometheus_text.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/utf8_characters.h"

namespace netzwach::report {

namespace {

using Value = std::optional<std::int64_t>;

struct Family {
  std::string_view name;
  std::string_view type;
  std::string_view help;
  Value (*value)(const FileMetrics&);
  /// Taken from beside the protocol, not from it: written whether or not it can be read.
  bool beside_the_protocol = false;
};

Value count(std::uint64_t n) {
  return static_cast<std::int64_t>(n);
}

// The series of a file; netzwach_protocol_readable and the build's come apart.
constexpr std::array kFamilies = {
    Family{"netzwach_starts_total", "counter",
           "Starts laut Protokolldatei: der erste Start, jeder Neustart und jeder Fehlereintrag.",
           [](const FileMetrics& f) { return count(f.values.starts); }},
    Family{"netzwach_switch_offs_total", "counter",
           "Ausschaltungen mit bekannter Minute, wie die Spalte Stromausfälle der Auswertung.",
           [](const FileMetrics& f) { return count(f.values.switch_offs); }},
    Family{"netzwach_unknown_switch_offs_total", "counter",
           "Fehlereinträge: Ausschaltungen, deren Minute mit Temp-Datei und Sicherung verloren "
           "ging.",
           [](const FileMetrics& f) { return count(f.values.unknown_switch_offs); }},
    Family{"netzwach_last_start_error_record", "gauge",
           "1, solange der neueste Start ein Fehlereintrag ist (Temp-Datei und Sicherung "
           "fehlten), sonst 0.",
           [](const FileMetrics& f) { return count(f.values.last_start_error_record ? 1 : 0); }},
    Family{
        "netzwach_on_seconds_total", "counter",
        "Gezählte Einschaltzeit der abgeschlossenen Zeiträume in Sekunden, wie in der Auswertung.",
        [](const FileMetrics& f) { return Value(f.values.on_seconds); }},
    Family{"netzwach_open_seconds", "gauge",
           "Gezählte Zeit des laufenden Zeitraums bis zur Minute der Temp-Datei in Sekunden; "
           "so viel kommt zu netzwach_on_seconds_total, wenn er jetzt endet.",
           [](const FileMetrics& f) { return Value(f.values.open_seconds); }},
    Family{"netzwach_anomalies_total", "counter", "Auffälligkeiten in der Protokolldatei.",
           [](const FileMetrics& f) { return count(f.values.anomalies); }},
    Family{"netzwach_clock_wrong_at_boot_total", "counter",
           "Starts, deren Einschaltzeit vor der Ausschaltung davor liegt: die Uhr ging beim "
           "Hochfahren falsch (auch unter den Auffälligkeiten gezählt).",
           [](const FileMetrics& f) { return count(f.values.clock_wrong_at_boot); }},
    Family{"netzwach_last_start_clock_wrong", "gauge",
           "1, solange die Einschaltzeit des neuesten Starts vor der Ausschaltung davor liegt "
           "(die Uhr ging beim Hochfahren falsch), sonst 0.",
           [](const FileMetrics& f) { return count(f.values.last_start_clock_wrong ? 1 : 0); }},
    Family{"netzwach_last_switch_on_timestamp_seconds", "gauge",
           "Einschalten beim neuesten Start laut Protokolldatei, als Unix-Zeit; fehlt, wenn "
           "dieser Start einen Fehlereintrag schrieb, ohne gültigen Stempel war oder mit "
           "falscher Uhr kam (dann gilt node_boot_time_seconds).",
           [](const FileMetrics& f) { return f.last_switch_on_seconds; }},
    Family{"netzwach_last_switch_off_timestamp_seconds", "gauge",
           "Letztes bekanntes Ausschalten, als Unix-Zeit; es steht erst nach dem nächsten Start "
           "im Protokoll.",
           [](const FileMetrics& f) { return f.last_switch_off_seconds; }},
    Family{"netzwach_temp_file_timestamp_seconds", "gauge",
           "Wann die Temp-Datei NETZWACH.TMP neben der Protokolldatei zuletzt geschrieben "
           "wurde, als Unix-Zeit.",
           [](const FileMetrics& f) { return f.temp_file_seconds; }, true},
};

void heading(Output& out, std::string_view name, std::string_view type, std::string_view help) {
  out << "# HELP " << name << " " << help << "\n# TYPE " << name << " " << type << "\n";
}

void series(Output& out, std::string_view name, const FileMetrics& file, std::int64_t value) {
  out << name << "{file=\"" << prometheus_label_value(file.file)
      << (file.copy ? "\",kopie=\"1\"} " : "\"} ") << std::to_string(value) << "\n";
}

}  // namespace

std::string prometheus_label_value(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t length = platform::first_utf8_char(bytes).length;
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      bytes.remove_prefix(1);
      continue;
    }
    switch (bytes[0]) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
  return out;
}

void write_prometheus(const std::vector<FileMetrics>& files, std::string_view version,
                      Output& out) {
  heading(out, "netzwach_build_info", "gauge",
          "Version von netzwach-auswertung, die diese Werte schrieb; der Wert ist immer 1.");
  out << "netzwach_build_info{version=\"" << prometheus_label_value(version) << "\"} 1\n";
  if (!files.empty()) {
    heading(out, "netzwach_protocol_readable", "gauge",
            "1, wenn die Protokolldatei ganz gelesen wurde; 0, wenn nicht (dann fehlen ihre "
            "übrigen Reihen bis auf die der Temp-Datei).");
  }
  for (const FileMetrics& file : files) {
    series(out, "netzwach_protocol_readable", file, file.readable ? 1 : 0);
  }
  for (const Family& family : kFamilies) {
    bool headed = false;
    for (const FileMetrics& file : files) {
      const Value value =
          file.readable || family.beside_the_protocol ? family.value(file) : std::nullopt;
      if (!value) {
        continue;
      }
      if (!headed) {
        heading(out, family.name, family.type, family.help);
        headed = true;
      }
      series(out, family.name, file, *value);
    }
  }
}

}  // namespace netzwach::report
