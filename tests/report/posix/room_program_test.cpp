// The room of the fixture's four machines through the built program: the JSON's common
// switch-offs name the machines as its files are named, --gemeinsam sets how many make one,
// and a report of one file has no room.
#include <json/json.h>

#include <sstream>

#include "report_support.h"

namespace netzwach::report {
namespace {

using testing::run_program;

// The order counts: the tests find the machines by their index in "dateien". The first three share
// the common switch-off, and the fourth runs on through it.
const std::vector<std::string> kRoom = {"raum/kasse1/NETZWACH.DAT", "raum/kasse2/NETZWACH.DAT",
                                        "raum/lager/NETZWACH.DAT", "raum/buero/NETZWACH.DAT"};

// Options come first, then the files, whose paths are relative to the fixtures folder the program
// is started in. Time zone and locale are set, so the result does not hang on those of the machine
// running the tests.
testing::ProgramRun run_in_fixtures(std::vector<std::string> arguments,
                                    const std::vector<std::string>& files) {
  arguments.insert(arguments.end(), files.begin(), files.end());
  return run_program(arguments, REPORT_FIXTURES, {"TZ=Europe/Berlin", "LC_ALL=C.UTF-8"});
}

Json::Value parsed(const std::string& text) {
  Json::Value root;
  std::istringstream in(text);
  std::string errors;
  // A parse error fails the test but does not end it; the caller goes on with whatever root holds.
  EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors)) << errors;
  return root;
}

TEST(RoomProgram, CommonSwitchOffNamesItsMachinesAsTheFilesAreNamed) {
  const auto run = run_in_fixtures({"--json"}, kRoom);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const Json::Value root = parsed(run.out);
  const Json::Value& common = root["gemeinsame_ausschaltungen"];
  ASSERT_EQ(common.size(), 1U) << run.out;
  EXPECT_EQ(common[0]["erste_minute"].asString(), "2005-01-10T17:30");
  EXPECT_EQ(common[0]["letzte_minute"].asString(), "2005-01-10T17:32");
  ASSERT_EQ(common[0]["rechner"].size(), 3U);
  for (Json::ArrayIndex i = 0; i < 3; ++i) {
    // Compared with the report's own "datei" value, so both places must spell the name alike.
    EXPECT_EQ(common[0]["rechner"][i], root["dateien"][i]["datei"]);
  }
  EXPECT_EQ(common[0]["liefen_weiter"][0], root["dateien"][3]["datei"]);
  // No --gemeinsam was given, so this is the default.
  EXPECT_EQ(root["gemeinsam_ab"].asInt(), 2);
  // Tuesday's switch-offs of the machine whose clock is behind and of the one it missed.
  EXPECT_EQ(root["allein_ausgeschaltet"][0]["ausschaltungen"][0].asString(), "2005-01-11T17:40");
  EXPECT_EQ(root["allein_ausgeschaltet"][2]["ausschaltungen"][0].asString(), "2005-01-11T17:37");
}

TEST(RoomProgram, TogetherSetsHowManyMachinesMakeOne) {
  struct Case {
    std::string together;
    Json::ArrayIndex common;
  };
  // The fixture's common switch-off has three machines: a threshold of 3 still keeps it, 4 drops
  // it.
  for (const Case& c : {Case{"3", 1}, Case{"4", 0}}) {
    const auto run = run_in_fixtures({"--json", "--gemeinsam", c.together}, kRoom);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Json::Value root = parsed(run.out);
    EXPECT_EQ(root["gemeinsame_ausschaltungen"].size(), c.common) << c.together;
    // asString turns the number into text, to compare it with the argument as given.
    EXPECT_EQ(root["gemeinsam_ab"].asString(), c.together);
  }
  // The option is also taken with "=", here in the text report.
  const auto text = run_in_fixtures({"--gemeinsam=4"}, kRoom);
  EXPECT_NE(text.out.find("Ausschaltungen von mindestens 4 Rechnern"), std::string::npos);
  // The line breaks on both sides make sure the sentence has a line to itself.
  EXPECT_NE(text.out.find("\nKeine gemeinsame Ausschaltung.\n"), std::string::npos) << text.out;
}

// Checked in all three formats. Even an explicit --gemeinsam brings no such section for a single
// file, and the HTML is written to /dev/stdout so that it lands in the captured output.
TEST(RoomProgram, OneFileHasNoRoom) {
  const std::vector<std::string> one = {kRoom[0]};
  EXPECT_FALSE(parsed(run_in_fixtures({"--json"}, one).out).isMember("gemeinsame_ausschaltungen"));
  EXPECT_EQ(run_in_fixtures({"--gemeinsam", "2"}, one).out.find("Gemeinsame Ausschaltungen"),
            std::string::npos);
  EXPECT_EQ(run_in_fixtures({"--html", "/dev/stdout"}, one).out.find("class=\"raum\""),
            std::string::npos);
}

}  // namespace
}  // namespace netzwach::report
