#include "log/program_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "string_streams.h"

namespace netzwach {
namespace {

using testing::StringStreams;

// The first request on the command line is answered; anything else is left to the program.
TEST(ProgramRequest, TheFirstRequestIsAnsweredAndNothingElse) {
  struct Case {
    std::vector<std::string> arguments;
    std::string answer;  ///< the start of what is written; empty when the program is to run
  };
  for (const Case& c : {Case{{}, ""}, Case{{"egal", "-x"}, ""},
                        Case{{"--help"}, "Aufruf: netzwach [--help | --version]\n"},
                        Case{{"egal", "-V", "--help"}, "netzwach 9.8.7\n"},
                        Case{{"-h", "--version"}, "Aufruf: netzwach"}}) {
    StringStreams streams;
    const auto answered = answer_request(c.arguments, "9.8.7", "\nMehr dazu: hier\n", streams);
    EXPECT_EQ(answered.has_value(), !c.answer.empty()) << c.answer;
    EXPECT_EQ(answered.value_or(0), 0);
    EXPECT_TRUE(streams.out.starts_with(c.answer)) << streams.out;
    EXPECT_EQ(streams.out.empty(), c.answer.empty());
    EXPECT_EQ(streams.err, "");
  }
}

// The platform ends the help with what it adds: the guide's place, or the service's switch.
TEST(ProgramRequest, TheHelpEndsWithWhatThePlatformAdds) {
  StringStreams streams;
  answer_request({"--help"}, "9.8.7", "\n  --dienst   als Dienst\n", streams);
  EXPECT_TRUE(streams.out.ends_with(
      "(Befehlsinterpreter statt netzwach-cmd).\n\n  --dienst   als Dienst\n"))
      << streams.out;
}

struct FixedLock final : platform::FolderLock {
  explicit FixedLock(Outcome outcome) : outcome_(outcome) {}
  Outcome outcome() const override { return outcome_; }
  Outcome outcome_;
};

// Only a lock that another copy holds stops the program; where none can be had it runs.
TEST(ProgramRequest, OnlyALockHeldElsewhereRefusesTheStart) {
  using Outcome = platform::FolderLock::Outcome;
  for (const Outcome outcome : {Outcome::Held, Outcome::NotPossible}) {
    StringStreams streams;
    EXPECT_FALSE(refuse_second_copy(FixedLock(outcome), streams).has_value());
    EXPECT_EQ(streams.out + streams.err, "");
  }
  StringStreams streams;
  EXPECT_EQ(refuse_second_copy(FixedLock(Outcome::HeldElsewhere), streams), 99);
  EXPECT_EQ(streams.err, "Netzwach läuft in diesem Verzeichnis bereits.\n");
  EXPECT_EQ(streams.out, "");
}

}  // namespace
}  // namespace netzwach
