#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace netzwach::report {

/// Turns the report's UTF-8 into the character set of the user's locale (after
/// setlocale(LC_ALL, "")), transliterating what the set lacks ("ä" becomes "a" or "?").
class LocaleEncoder {
 public:
  /// `codeset` as nl_langinfo(CODESET) gives it.
  explicit LocaleEncoder(const char* codeset);
  ~LocaleEncoder();
  LocaleEncoder(const LocaleEncoder&) = delete;
  LocaleEncoder& operator=(const LocaleEncoder&) = delete;

  std::string convert(std::string_view utf8);
  /// The locale takes UTF-8 as it is: convert() would only copy.
  bool identity() const { return identity_; }

 private:
  iconv_t cd_;
  bool identity_ = false;
};

}  // namespace netzwach::report
