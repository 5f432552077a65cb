/*
 * Turns the command line into an Options value or one German error message. parse_options walks
 * the arguments once, looks each option up in kOptions and lets the row's function store the value
 * in a shared Reading. Those functions report trouble only by setting parsed.error, which ends the
 * loop. Checks that need several options together run after the loop, since options may come in
 * any order. The caller has to look at error before it uses the options.
 */
#include "report/options.h"

#include <array>
#include <cctype>
#include <string_view>

#include "report/cp437_text.h"

namespace netzwach::report {

namespace {

// Reads exactly `length` digits and fails on a sign, a blank or the end of the text. A length of 0
// gives 0. There is no test for overflow: the callers ask for at most four digits, so 9999 is the
// largest value.
std::optional<int> number(const std::string& text, std::size_t from, std::size_t length) {
  int value = 0;
  for (std::size_t i = from; i < from + length; ++i) {
    // isdigit takes only values of unsigned char, and a plain char above 127 may be negative,
    // hence the cast.
    if (i >= text.size() || std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
      return std::nullopt;
    }
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::string quoted(const std::string& text) {
  return "\xE2\x80\x9E" + printable_name(text) + "\xE2\x80\x9C";
}

}  // namespace

// Both forms have ten characters and differ in where the separators stand: 10.01.2005 is read from
// places 0, 3 and 6, 2005-01-10 from 0, 5 and 8. Leading zeros are therefore required.
std::optional<DayNumber> parse_day(const std::string& text) {
  std::optional<int> year;
  std::optional<int> month;
  std::optional<int> day;
  if (text.size() == 10 && text[2] == '.' && text[5] == '.') {
    day = number(text, 0, 2);
    month = number(text, 3, 2);
    year = number(text, 6, 4);
  } else if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    year = number(text, 0, 4);
    month = number(text, 5, 2);
    day = number(text, 8, 2);
  }
  // Text of neither form leaves the three values empty and ends here as well. The tests for a
  // value come first, because the later ones read it.
  if (!year || !month || !day || *year == 0 || *day < 1 || *day > days_in_month(*year, *month)) {
    return std::nullopt;
  }
  return day_number(CivilDate{*year, *month, *day});
}

namespace {

// The options read so far, while the command line is read.
struct Reading {
  ParsedOptions parsed;
  bool format_chosen = false;

  // Naming the same format twice is accepted; --csv after --json is an error.
  void choose(Format format) {
    if (format_chosen && parsed.options.format != format) {
      parsed.error = "--csv, --json, --html und --prometheus schließen einander aus.";
    }
    format_chosen = true;
    parsed.options.format = format;
  }
};

// `file` refers into r.parsed.options. An empty value, as from --html=, is refused here, and that
// message replaces one set by choose().
void take_file(Reading& r, Format format, std::string& file, const std::string& value,
               std::string_view missing) {
  r.choose(format);
  file = value;
  if (value.empty()) {
    r.parsed.error = missing;
  }
}

// Serves both --von and --bis, told apart by name. If one of them is given twice, the last date
// stands.
void take_day(Reading& r, const std::string& name, const std::string& value) {
  const std::optional<DayNumber> day = parse_day(value);
  if (!day) {
    r.parsed.error = "Kein gültiges Datum für " + name + ": " + quoted(value) +
                     " (erwartet TT.MM.JJJJ oder JJJJ-MM-TT).";
  } else {
    (name == "--von" ? r.parsed.options.settings.first_day : r.parsed.options.settings.last_day) =
        day;
  }
}

void take_together(Reading& r, const std::string& /*name*/, const std::string& value) {
  // At most four characters keep the number within an int. An empty value passes number() as 0 and
  // is then refused by the test for less than 2.
  const std::optional<int> together =
      value.size() <= 4 ? number(value, 0, value.size()) : std::nullopt;
  if (!together || *together < 2) {
    r.parsed.error =
        "--gemeinsam braucht eine Zahl von Rechnern ab 2, nicht " + quoted(value) + ".";
  }
  r.parsed.options.settings.together = together.value_or(2);
  r.parsed.options.together_given = true;
}

// Options with fewer than three spellings leave the other names empty, and option_named passes
// over those. `take` gets the name as typed, and an empty value when the option takes none.
struct OptionRow {
  std::array<std::string_view, 3> names;
  bool takes_value;
  void (*take)(Reading& r, const std::string& name, const std::string& value);
};

constexpr std::array<OptionRow, 10> kOptions{{
    {{"--csv"},
     false,
     [](Reading& r, const std::string&, const std::string&) { r.choose(Format::kCsv); }},
    {{"--json"},
     false,
     [](Reading& r, const std::string&, const std::string&) { r.choose(Format::kJson); }},
    {{"--html"},
     true,
     [](Reading& r, const std::string&, const std::string& value) {
       take_file(r, Format::kHtml, r.parsed.options.html_file, value,
                 "Die Option --html braucht einen Dateinamen.");
     }},
    {{"--prometheus"},
     true,
     [](Reading& r, const std::string&, const std::string& value) {
       take_file(r, Format::kPrometheus, r.parsed.options.prometheus_file, value,
                 "Die Option --prometheus braucht einen Dateinamen oder -.");
     }},
    {{"--von"}, true, take_day},
    {{"--bis"}, true, take_day},
    {{"--gemeinsam"}, true, take_together},
    {{"--offene"},
     false,
     [](Reading& r, const std::string&, const std::string&) {
       r.parsed.options.settings.count_open = true;
     }},
    {{"--hilfe", "--help", "-h"},
     false,
     [](Reading& r, const std::string&, const std::string&) { r.parsed.options.help = true; }},
    {{"--version", "-V"},
     false,
     [](Reading& r, const std::string&, const std::string&) { r.parsed.options.version = true; }},
}};

const OptionRow* option_named(const std::string& name) {
  for (const OptionRow& row : kOptions) {
    for (const std::string_view row_name : row.names) {
      if (!row_name.empty() && row_name == name) {
        return &row;
      }
    }
  }
  return nullptr;
}

}  // namespace

ParsedOptions parse_options(const std::vector<std::string>& arguments,
                            const std::string& default_file) {
  Reading reading;
  ParsedOptions& parsed = reading.parsed;
  Options& o = parsed.options;
  bool only_files = false;
  for (std::size_t i = 0; i < arguments.size() && parsed.error.empty(); ++i) {
    std::string argument = arguments[i];
    // Empty text and a single dash count as files, and after -- so does everything, even text that
    // starts with a dash.
    if (only_files || argument.empty() || argument[0] != '-' || argument == "-") {
      o.files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      only_files = true;
      continue;
    }
    std::optional<std::string> value;
    const std::size_t equals = argument.find('=');
    // Only the long form can carry its value: --von=10.01.2005 splits into --von and 10.01.2005.
    // The cut is at the first =, so a file name may contain another one.
    if (argument.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = argument.substr(equals + 1);
      argument.resize(equals);
    }
    const OptionRow* option = option_named(argument);
    const bool takes_value = option != nullptr && option->takes_value;
    // The next argument is taken whatever it looks like, which lets a single dash after
    // --prometheus name the standard output. The ++i keeps it from being read again as a file.
    if (takes_value && !value) {
      if (i + 1 >= arguments.size()) {
        parsed.error = "Die Option " + argument + " braucht einen Wert.";
        break;
      }
      value = arguments[++i];
    }
    if (!takes_value && value) {
      parsed.error = "Die Option " + argument + " nimmt keinen Wert.";
      break;
    }
    if (option == nullptr) {
      parsed.error = "Unbekannte Option " + quoted(argument) + ".";
    } else {
      option->take(reading, argument, value.value_or(std::string()));
    }
  }
  if (parsed.error.empty() && o.settings.first_day && o.settings.last_day &&
      *o.settings.first_day > *o.settings.last_day) {
    parsed.error = "Das Datum bei --von liegt nach dem bei --bis.";
  }
  // Counters of a range or of the open period would drop when the range or the time moves on.
  if (parsed.error.empty() && o.format == Format::kPrometheus &&
      (o.settings.first_day || o.settings.last_day || o.settings.count_open)) {
    parsed.error =
        "--prometheus zählt stets die ganze Datei: --von, --bis und --offene gehen "
        "damit nicht.";
  }
  // Common switch-offs are a part of the text, the JSON and the page; the others have none.
  if (parsed.error.empty() && o.together_given &&
      (o.format == Format::kCsv || o.format == Format::kPrometheus)) {
    parsed.error = "--gemeinsam geht nicht mit --csv oder --prometheus.";
  }
  // This runs after an error too, so files is never empty on return.
  if (o.files.empty()) {
    o.files.push_back(default_file);
  }
  return reading.parsed;
}

// The text is kept apart from kOptions: a new option needs a row there and a line here.
std::string help_text() {
  return "Aufruf: netzwach-auswertung [OPTIONEN] [DATEI...]\n"
         "\n"
         "Wertet Netzwach-Protokolldateien aus (ohne DATEI: NETZWACH.DAT im aktuellen\n"
         "Verzeichnis): Zeiträume vom Einschalten bis zum Ausschalten, je Tag erstes An,\n"
         "letztes Aus, Zeit an und Stromausfälle, Summen je Kalenderwoche, Monat und\n"
         "insgesamt, dazu jede Auffälligkeit mit Datei und Zeile. Die Dateien werden nur\n"
         "gelesen.\n"
         "\n"
         "  --csv            eine Zeile je Zeitraum, mit ';' getrennt (für Tabellen)\n"
         "  --json           ein Objekt je Tag mit seinen Zeiträumen\n"
         "  --html DATEI     eine Seite mit Tagestabelle und Zeitleiste in DATEI\n"
         "  --prometheus DATEI\n"
         "                   Messwerte für Prometheus (Textfile-Collector des node\n"
         "                   exporter) in DATEI, ersetzt in einem Schritt; - für die\n"
         "                   Standardausgabe\n"
         "  --von DATUM      nur Tage ab DATUM (TT.MM.JJJJ oder JJJJ-MM-TT)\n"
         "  --bis DATUM      nur Tage bis DATUM\n"
         "  --offene         einen noch offenen Zeitraum bis jetzt mitzählen\n"
         "  --gemeinsam N    bei mehreren Dateien (je Rechner eine): gemeinsame\n"
         "                   Ausschaltungen ab N Rechnern zeigen (Vorgabe 2)\n"
         "  --hilfe, --help  diese Hilfe\n"
         "  --version        die Version\n"
         "\n"
         "Rückgabewert: 0 gut, 1 eine Datei war nicht lesbar (die anderen werden\n"
         "trotzdem ausgewertet), 2 falscher Aufruf. Mit --prometheus ist eine nicht\n"
         "lesbare Datei ein Messwert (Rückgabewert 0); 1 heißt dort, dass DATEI nicht\n"
         "geschrieben werden konnte.\n";
}

}  // namespace netzwach::report
