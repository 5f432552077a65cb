#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace netzwach {

/// The one string value of the system: 0 to 32767 one-byte characters (code page 437) carried
/// with their length, so any byte value may stand in it. Copied on assignment.
class Text {
 public:
  static constexpr std::size_t kMaxLength = 32767;

  Text() = default;
  /// A text holding `bytes`; raises 14 when no memory is left and 5 when it is too long.
  explicit Text(std::string_view bytes);

  std::string_view bytes() const { return bytes_; }
  std::size_t length() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }

  /// The first `n` characters, or the whole text when it is shorter.
  Text first(std::size_t n) const;

  /// Exact comparison: same length and the same byte at every position.
  friend bool operator==(const Text&, const Text&) = default;

 private:
  friend Text join(const Text& left, const Text& right);
  std::string bytes_;
};

/// `left` followed by `right`; raises 5 when the result would exceed the text limit.
Text join(const Text& left, const Text& right);

}  // namespace netzwach
