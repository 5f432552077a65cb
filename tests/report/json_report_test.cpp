#include "report/json_report.h"

#include <gtest/gtest.h>

#include "report_support.h"

namespace netzwach::report {
namespace {

TEST(JsonReport, OneObjectPerDayWithItsPeriodsIsoDatesAndMinutes) {
  testing::SteadyRules rules;
  FileReport report("NETZWACH.DAT", BookSettings{}, rules);
  testing::collect(report, testing::fixture("damaged.dat"));
  std::string json;
  {
    Output out([&json](std::string_view piece) { json.append(piece); });
    write_json_report({&report}, ReportSettings{}, out);
  }
  for (const char* expected : {
           "{\"datum\":\"2005-03-07\",\"wochentag\":\"Mo\",\"erstes_an\":\"08:00\","
           "\"letztes_aus\":\"24:00\",\"minuten\":360,\"ausfaelle\":2,\"auffaellig\":true,"
           "\"zeitraeume\":[{\"zeitraum\":1,\"beginn\":\"2005-03-07T08:00\",\"ende\":"
           "\"2005-03-07T12:00\",\"minuten\":240,\"status\":\"abgeschlossen\"",
           // The clock was wrong at boot: the start as written, its minutes not counted.
           "{\"zeitraum\":2,\"beginn\":\"2005-03-07T11:30\",\"ende\":\"2005-03-07T12:15\","
           "\"minuten\":null,\"status\":\"uhr_falsch\",\"gezaehlt\":false,",
           // The part up to midnight ends at 00:00 of the next day.
           "{\"zeitraum\":3,\"beginn\":\"2005-03-07T22:00\",\"ende\":\"2005-03-08T00:00\","
           "\"minuten\":120,",
           "{\"zeitraum\":4,\"beginn\":\"2005-03-08T08:00\",\"ende\":null,\"minuten\":null,"
           "\"status\":\"ende_unbekannt\",\"gezaehlt\":false",
           "\"wochen\":[{\"jahr\":2005,\"woche\":10,\"minuten\":450,\"ausfaelle\":5}]",
           "\"monate\":[{\"jahr\":2005,\"monat\":3,\"minuten\":450,\"ausfaelle\":5}]",
           "{\"zeile\":15,\"art\":\"unmoegliches_datum\",\"text\":\"Kein mögliches Datum: "
           "„An:  02-30-2005 09:00“.\"}",
           "\n\"summe\":{\"minuten\":450,\"ausfaelle\":5}}\n",
       }) {
    EXPECT_NE(json.find(expected), std::string::npos) << expected << "\n" << json;
  }
}

}  // namespace
}  // namespace netzwach::report
