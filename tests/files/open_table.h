#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "channel_fixture.h"

namespace netzwach::testing {

/// The table of the channel service's open: what each open raises, and what it leaves.
struct Opened {
  std::string mode;
  int channel;
  std::string name;
};

struct OpenCase {
  const char* what;
  std::vector<Opened> before;  ///< opens that succeed first
  std::string mode;
  int channel;
  std::string name;
  int record_length;
  MessageNumber raised;
  /// The file "F.TXT" afterwards: its content, or nothing when it must not exist.
  std::optional<std::string> f_after;
};

/// Each test starts with "F.TXT" holding "old\r\n", a directory "sub", a file "G.TXT" and the
/// directory of drive D:.
class OpenTable : public ChannelTest, public ::testing::WithParamInterface<OpenCase> {
 protected:
  void SetUp() override {
    put("F.TXT", "old\r\n");
    put("G.TXT", "g\r\n");
    std::filesystem::create_directory(dir_ / "sub");
    std::filesystem::create_directory(dir_ / "d");
  }
};

inline const std::string kOld = "old\r\n";

}  // namespace netzwach::testing
