#include "services/text.h"

#include <new>

#include "services/run_time_error.h"

namespace netzwach {
namespace {

// Text memory running out is a run-time error of its own, not a crash.
template <typename Make>
std::string allocate(Make make) {
  try {
    return make();
  } catch (const std::bad_alloc&) {
    raise_error(error::kOutOfStringSpace);
  }
}

}  // namespace

Text::Text(std::string_view bytes) {
  if (bytes.size() > kMaxLength) {
    raise_error(error::kIllegalFunctionCall);
  }
  bytes_ = allocate([&] { return std::string(bytes); });
}

Text Text::first(std::size_t n) const {
  Text result;
  result.bytes_ = allocate([&] { return bytes_.substr(0, n); });
  return result;
}

Text join(const Text& left, const Text& right) {
  if (left.length() + right.length() > Text::kMaxLength) {
    raise_error(error::kIllegalFunctionCall);
  }
  Text result;
  result.bytes_ = allocate([&] {
    std::string joined;
    joined.reserve(left.length() + right.length());
    joined.append(left.bytes_).append(right.bytes_);
    return joined;
  });
  return result;
}

}  // namespace netzwach
