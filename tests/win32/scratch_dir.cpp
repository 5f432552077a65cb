#include "scratch_dir.h"

#include <fstream>
#include <random>
#include <sstream>

namespace netzwach::win32::testing {

ScratchDir::ScratchDir() : previous_(std::filesystem::current_path()) {
  std::random_device random;
  for (;;) {
    path_ = std::filesystem::temp_directory_path() / ("netzwach-win32-" + std::to_string(random()));
    if (std::filesystem::create_directory(path_)) {
      break;
    }
  }
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::name(std::string_view file) const {
  const std::u8string utf8 = (path_ / std::filesystem::path(file)).u8string();
  return {utf8.begin(), utf8.end()};
}

std::string read_whole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void write_whole(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace netzwach::win32::testing
