#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

#include "platform/text_encoder.h"

namespace netzwach::posix {

/// The locale's character set through iconv.
class PosixTextEncoder final : public platform::TextEncoder {
 public:
  /// `codeset` as nl_langinfo(CODESET) gives it after setlocale(LC_ALL, "").
  explicit PosixTextEncoder(const char* codeset);
  ~PosixTextEncoder() override;
  PosixTextEncoder(const PosixTextEncoder&) = delete;
  PosixTextEncoder& operator=(const PosixTextEncoder&) = delete;

  bool takes_utf8() override { return identity_; }
  std::string encode(std::string_view utf8) override;

 private:
  void encode_one(std::string_view character, std::string& out);

  iconv_t exact_;          // what the set has
  iconv_t transliterate_;  // what it has something like
  bool identity_ = false;
};

}  // namespace netzwach::posix
