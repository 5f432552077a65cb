#include "report/text_report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "report_support.h"

namespace netzwach::report {
namespace {

std::string text_of(const std::string& bytes, const ReportSettings& settings = {}) {
  testing::SteadyRules rules;
  FileReport report("NETZWACH.DAT", settings, rules);
  testing::collect(report, bytes);
  std::string text;
  {
    Output out([&text](std::string_view piece) { text.append(piece); });
    write_text_report({&report}, settings, out);
  }
  return text;
}

// Compares with runs of blanks taken as one, so the figures count and not the column widths.
std::string squeezed(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ' || (!out.empty() && out.back() != ' ' && out.back() != '\n')) {
      out.push_back(c);
    }
  }
  std::string trimmed;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!(out[i] == ' ' && (i + 1 == out.size() || out[i + 1] == '\n'))) {
      trimmed.push_back(out[i]);
    }
  }
  return trimmed;
}

std::string framed(const std::string& line) {
  std::string out(1, '\n');
  out += line;
  out += '\n';
  return out;
}

bool has_line(const std::string& text, const std::string& line) {
  std::string all(1, '\n');
  all += text;
  return squeezed(all).find(framed(squeezed(line))) != std::string::npos;
}

TEST(TextReport, DamagedProtocolGivesTheRightTotalsAndNamesEachLine) {
  const std::string text = text_of(testing::fixture("damaged.dat"));
  // Monday: 4:00, the period whose clock was wrong at boot not counted, and 2:00 up to
  // midnight.
  EXPECT_TRUE(has_line(text,
                       "Mo 07.03.2005! 08:00–12:00  4:00                   08:00  24:00"
                       "     6:00       2"))
      << text;
  EXPECT_TRUE(has_line(text, "               ?–12:15            Uhr falsch?")) << text;
  EXPECT_TRUE(has_line(text, "               22:00–24:00  2:00  geht weiter")) << text;
  EXPECT_TRUE(has_line(text,
                       "Di 08.03.2005! 00:00–01:30  1:30  vom Vortag       00:00  01:30"
                       "     1:30       1"))
      << text;
  EXPECT_TRUE(has_line(text,
                       "Mi 09.03.2005! ?–17:00            Beginn unbekannt 18:00  18:00"
                       "     0:00       2"))
      << text;
  EXPECT_TRUE(has_line(text,
                       "               Summe KW 10/2005                                   "
                       "  7:30       5"))
      << text;
  EXPECT_TRUE(has_line(text,
                       "               Summe März 2005                                    "
                       "  7:30       5"))
      << text;
  EXPECT_TRUE(has_line(text,
                       "Summe NETZWACH.DAT                                                "
                       "  7:30       5"))
      << text;
  for (const char* line : {
           "NETZWACH.DAT, Zeile 6: Die Einschaltzeit 03-07-2005 11:30 liegt vor der",
           "NETZWACH.DAT, Zeile 13: Die Ausschaltzeile enthält keine Minutenangabe:",
           "NETZWACH.DAT, Zeile 15: Kein mögliches Datum: „An:  02-30-2005 09:00“.",
           "NETZWACH.DAT, Zeile 19: Zeile, die zu keinem Eintrag gehört: „xxx garbage“.",
           "NETZWACH.DAT, Zeile 22: Die Zeile enthält Bytes, die kein 7-Bit-Text sind:",
       }) {
    std::string start(1, '\n');
    start += line;
    EXPECT_NE(text.find(start), std::string::npos) << line << "\n" << text;
  }
  // The code page 437 byte 0x81 is an ü on the PC that wrote it.
  EXPECT_NE(text.find("„Bemerkung: Büro“"), std::string::npos) << text;
}

TEST(TextReport, EveryLineFitsEightyColumns) {
  const std::string text =
      text_of(testing::fixture("damaged.dat") + std::string(300, 'x') + "\r\n");
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    std::size_t columns = 0;
    for (const char c : line) {
      columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    EXPECT_LE(columns, 80U) << line;
    start = end + 1;
  }
}

TEST(TextReport, WorkedExampleCountsOnlyTheClosedPeriodUnlessAskedForTheOpenOne) {
  const std::string plain = text_of(testing::fixture("worked_example.dat"));
  EXPECT_TRUE(has_line(plain,
                       "Summe NETZWACH.DAT                                                "
                       "  9:33       2"))
      << plain;
  ReportSettings settings;
  settings.count_open = true;
  settings.now = testing::at(2005, 1, 13, 9, 0);
  const std::string counted = text_of(testing::fixture("worked_example.dat"), settings);
  EXPECT_TRUE(has_line(counted,
                       "Do 13.01.2005  08:02–09:00  0:58  offen, bis jetzt 08:02  -  "
                       "       0:58       0"))
      << counted;
  EXPECT_TRUE(has_line(counted,
                       "Summe NETZWACH.DAT                                            "
                       "     10:31       2"))
      << counted;
  EXPECT_NE(plain.find("Die Summen zählen nur Minuten mit bekanntem Beginn und Ende.\n"),
            std::string::npos)
      << plain;
  std::string joined = counted;
  std::replace(joined.begin(), joined.end(), '\n', ' ');
  EXPECT_NE(joined.find("Die Summen zählen nur Minuten mit bekanntem Beginn und Ende und einen "
                        "offenen Zeitraum bis jetzt."),
            std::string::npos)
      << counted;
}

}  // namespace
}  // namespace netzwach::report
