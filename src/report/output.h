#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace netzwach::report {

/// Collects output and hands it on in large pieces, so a long report neither sits whole in
/// memory nor costs a write per line.
class Output {
 public:
  using Flush = std::function<void(std::string_view)>;
  explicit Output(Flush flush) : flush_(std::move(flush)) {}
  ~Output() { flush(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  Output& operator<<(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kPiece) {
      flush();
    }
    return *this;
  }
  void flush() {
    if (!buffer_.empty()) {
      flush_(buffer_);
      buffer_.clear();
    }
  }

 private:
  static constexpr std::size_t kPiece = 1 << 16;
  Flush flush_;
  std::string buffer_;
};

}  // namespace netzwach::report
