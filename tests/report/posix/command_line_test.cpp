#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "report_support.h"
#include "temp_dir.h"

namespace netzwach::report {
namespace {

using testing::fixture;
using testing::run_program;

TEST(CommandLine, BadUsageGivesAGermanMessageAndExitCodeTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  for (const Case& c : {
           Case{{"--gibtsnicht"}, "Unbekannte Option „--gibtsnicht“."},
           Case{{"--von"}, "Die Option --von braucht einen Wert."},
           Case{{"--von", "32.01.2005"}, "Kein gültiges Datum für --von: „32.01.2005“"},
           Case{{"--bis=2005-02-30"}, "Kein gültiges Datum für --bis: „2005-02-30“"},
           Case{{"--von", "2005-02-01", "--bis", "31.01.2005"},
                "Das Datum bei --von liegt nach dem bei --bis."},
           Case{{"--csv", "--json"},
                "--csv, --json, --html und --prometheus schließen einander aus."},
           Case{{"--csv=ja"}, "Die Option --csv nimmt keinen Wert."},
           Case{{"--html"}, "Die Option --html braucht einen Wert."},
           Case{{"--prometheus"}, "Die Option --prometheus braucht einen Wert."},
           Case{{"--prometheus="}, "Die Option --prometheus braucht einen Dateinamen oder -."},
           Case{{"--json", "--prometheus", "-"},
                "--csv, --json, --html und --prometheus schließen einander aus."},
           Case{{"--prometheus", "-", "--offene"},
                "--prometheus zählt stets die ganze Datei: --von, --bis und --offene gehen "
                "damit nicht."},
           Case{{"--von", "2005-01-10", "--prometheus", "x.prom"},
                "--prometheus zählt stets die ganze Datei: --von, --bis und --offene gehen "
                "damit nicht."},
           Case{{"--gemeinsam"}, "Die Option --gemeinsam braucht einen Wert."},
           Case{{"--gemeinsam", "1"},
                "--gemeinsam braucht eine Zahl von Rechnern ab 2, nicht „1“."},
           Case{{"--gemeinsam=zwei"},
                "--gemeinsam braucht eine Zahl von Rechnern ab 2, nicht „zwei“."},
           Case{{"--gemeinsam", "-3"},
                "--gemeinsam braucht eine Zahl von Rechnern ab 2, nicht „-3“."},
           Case{{"--gemeinsam", "99999"},
                "--gemeinsam braucht eine Zahl von Rechnern ab 2, nicht „99999“."},
           Case{{"--csv", "--gemeinsam", "3"},
                "--gemeinsam geht nicht mit --csv oder --prometheus."},
           Case{{"--gemeinsam=2", "--prometheus", "-"},
                "--gemeinsam geht nicht mit --csv oder --prometheus."},
       }) {
    const auto run = run_program(c.arguments, {}, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(run.exit_code, 2) << c.message;
    EXPECT_NE(run.err.find("netzwach-auswertung: " + c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Hilfe: netzwach-auswertung --hilfe"), std::string::npos);
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(CommandLine, UnreadableFileIsNamedAndTheOthersStillReported) {
  netzwach::testing::TempDir dir;
  const std::string good = testing::write_in(dir, "NETZWACH.DAT", fixture("worked_example.dat"));
  const std::string locked = testing::write_in(dir, "gesperrt.dat", fixture("worked_example.dat"));
  chmod(locked.c_str(), 0);
  const bool root_reads_anyway = access(locked.c_str(), R_OK) == 0;
  struct Case {
    std::string file, reason;
  };
  std::vector<Case> cases = {{(dir / "fehlt.dat").string(), "Datei nicht gefunden"},
                             {dir.path().string(), "ist ein Verzeichnis"}};
  if (!root_reads_anyway) {
    cases.push_back({locked, "Zugriff verweigert"});
  }
  for (const Case& c : cases) {
    for (const char* format : {"--csv", "--json", ""}) {
      std::vector<std::string> arguments = {c.file, good};
      if (*format != '\0') {
        arguments.insert(arguments.begin(), format);
      }
      const auto run = run_program(arguments, {}, {"LC_ALL=C.UTF-8"});
      EXPECT_EQ(run.exit_code, 1) << format;
      EXPECT_NE(run.err.find("netzwach-auswertung: Die Datei „" + c.file +
                             "“ kann nicht gelesen werden: " + c.reason + "."),
                std::string::npos)
          << run.err;
      EXPECT_NE(run.out.find(*format == '\0' ? "Mo 10.01.2005" : "2005-01-10"), std::string::npos)
          << format << run.out;
      EXPECT_EQ(run.out.find(c.file + "\n"), std::string::npos) << "no part for " << c.file;
    }
  }
}

TEST(CommandLine, DefaultFileHelpAndVersion) {
  netzwach::testing::TempDir dir;
  testing::write_in(dir, "NETZWACH.DAT", fixture("worked_example.dat"));
  const auto report = run_program({}, dir.path().string(), {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(report.exit_code, 0) << report.err;
  EXPECT_NE(report.out.find("Mo 10.01.2005"), std::string::npos);

  const auto none = run_program({}, "/", {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_NE(none.err.find("„NETZWACH.DAT“ kann nicht gelesen werden"), std::string::npos);

  for (const char* option : {"--hilfe", "--help"}) {
    const auto help = run_program({option}, {}, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.out.rfind("Aufruf: netzwach-auswertung [OPTIONEN] [DATEI...]", 0), 0U);
  }
  const auto version = run_program({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "netzwach-auswertung 1.0.0\n");
}

TEST(CommandLine, PageThatCannotBeWrittenIsNamed) {
  netzwach::testing::TempDir dir;
  const std::string file = testing::write_in(dir, "NETZWACH.DAT", fixture("worked_example.dat"));
  const std::string page = (dir / "fehlt" / "bericht.html").string();
  const auto run = run_program({"--html", page, file}, {}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("Die Seite „" + page +
                         "“ kann nicht geschrieben werden: Verzeichnis nicht gefunden."),
            std::string::npos)
      << run.err;
}

TEST(CommandLine, OwnTextsFollowTheLocalesCharacterSet) {
  // In a locale without umlauts the texts are transliterated, never sent as UTF-8.
  const auto run = run_program({"--gibtsnicht"}, {}, {"LC_ALL=C"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("Unbekannte Option"), std::string::npos) << run.err;
  for (const char c : run.err) {
    EXPECT_LT(static_cast<unsigned char>(c), 0x80) << run.err;
  }
  // Umlauts are spelt out as German writes them without, not replaced by "?".
  netzwach::testing::TempDir dir;
  const std::string file = testing::write_in(dir, "NETZWACH.DAT", fixture("worked_example.dat"));
  const auto report = run_program({file}, {}, {"LC_ALL=C"});
  EXPECT_EQ(report.exit_code, 0) << report.err;
  EXPECT_NE(report.out.find(" ausfaelle\n"), std::string::npos) << report.out;
  EXPECT_NE(report.out.find("Zeitraeume: 1 abgeschlossen"), std::string::npos) << report.out;
  EXPECT_NE(report.out.find("Die Summen zaehlen"), std::string::npos) << report.out;
  EXPECT_EQ(report.out.find("ausf?lle"), std::string::npos) << report.out;
}

TEST(CommandLine, DateRangeLimitsTheDays) {
  netzwach::testing::TempDir dir;
  const std::string file = testing::write_in(dir, "NETZWACH.DAT", fixture("worked_example.dat"));
  const auto run = run_program({"--csv", "--von", "11.01.2005", "--bis=2005-01-12", file});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.find("2005-01-10"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(";2005-01-11 07:55;;;ende_unbekannt;6;;"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(";;2005-01-12 16:47;;beginn_unbekannt;;8;"), std::string::npos);
  EXPECT_EQ(run.out.find("2005-01-13"), std::string::npos);
}

}  // namespace
}  // namespace netzwach::report
