#include "temp_dir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace netzwach::testing {

// A random name that no one holds yet: creating the directory is what claims it, so tests
// that run side by side never share one.
TempDir::TempDir() {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        base / ("netzwach-test-" + std::to_string(random()) + std::to_string(random()));
    std::error_code failed;
    if (std::filesystem::create_directory(candidate, failed)) {
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all);
      path_ = candidate;
      return;
    }
    if (failed) {
      throw std::runtime_error("no temporary directory: " + failed.message());
    }
  }
  throw std::runtime_error("no free name for a temporary directory");
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::name(std::string_view file) const {
  const std::u8string utf8 = (path_ / std::filesystem::path(file)).u8string();
  return {utf8.begin(), utf8.end()};
}

CurrentDirectory::CurrentDirectory(const std::filesystem::path& directory)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(directory);
}

CurrentDirectory::~CurrentDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void write_file(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void copy_over(const std::filesystem::path& source, const std::filesystem::path& target) {
  if (!std::filesystem::is_regular_file(source)) {
    throw std::filesystem::filesystem_error(
        "copy_over", source, target, std::make_error_code(std::errc::no_such_file_or_directory));
  }
  write_file(target, read_file(source));
}

}  // namespace netzwach::testing
