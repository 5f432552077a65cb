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
  /// Holds everything until asked for it by held(), in a buffer of `reserve` bytes to begin
  /// with: for a part of a report that waits for those before it.
  struct Holding {
    std::size_t reserve = 0;
  };
  explicit Output(Holding holding) : piece_(static_cast<std::size_t>(-1)) {
    buffer_.reserve(holding.reserve);
  }
  ~Output() { flush(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  Output& operator<<(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= piece_) {
      flush();
    }
    return *this;
  }
  /// Hands on a large piece as it is, after what came before.
  void pass(std::string_view text) {
    flush();
    if (!flush_) {
      buffer_.append(text);
    } else if (!text.empty()) {
      flush_(text);
    }
  }
  /// What a holding output holds.
  std::string_view held() const { return buffer_; }
  void flush() {
    if (!buffer_.empty() && flush_) {
      flush_(buffer_);
      buffer_.clear();
    }
  }

 private:
  static constexpr std::size_t kPiece = 1 << 16;
  Flush flush_;
  std::size_t piece_ = kPiece;
  std::string buffer_;
};

}  // namespace netzwach::report
