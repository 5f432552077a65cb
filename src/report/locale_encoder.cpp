#include "report/locale_encoder.h"

#include <cerrno>
#include <string>

namespace netzwach::report {

namespace {

// iconv_open's failure value is (iconv_t)-1.
const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

bool is_utf8(std::string codeset) {
  for (char& c : codeset) {
    c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return codeset == "UTF-8" || codeset == "UTF8";
}

}  // namespace

LocaleEncoder::LocaleEncoder(const char* codeset) : cd_(kNoConversion) {
  const std::string name = codeset != nullptr && *codeset != '\0' ? codeset : "ANSI_X3.4-1968";
  identity_ = is_utf8(name);
  if (!identity_) {
    cd_ = iconv_open((name + "//TRANSLIT").c_str(), "UTF-8");
  }
}

LocaleEncoder::~LocaleEncoder() {
  if (cd_ != kNoConversion) {
    iconv_close(cd_);
  }
}

std::string LocaleEncoder::convert(std::string_view utf8) {
  if (identity_) {
    return std::string(utf8);
  }
  std::string out;
  if (cd_ == kNoConversion) {
    // No converter for this set: keep the 7-bit characters, mark the rest.
    for (const char c : utf8) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x80) {
        out.push_back(c);
      } else if ((byte & 0xC0) != 0x80) {
        out.push_back('?');
      }
    }
    return out;
  }
  out.resize(utf8.size() * 2 + 16);
  // iconv takes non-const input pointers; it does not write through them.
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  std::size_t done = 0;
  while (in_left > 0) {
    char* out_ptr = out.data() + done;
    std::size_t out_left = out.size() - done;
    const std::size_t result = iconv(cd_, &in, &in_left, &out_ptr, &out_left);
    done = static_cast<std::size_t>(out_ptr - out.data());
    if (result != static_cast<std::size_t>(-1)) {
      break;
    }
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
    } else {
      // A character the set cannot show even transliterated: one "?" for it.
      if (done == out.size()) {
        out.resize(out.size() * 2);
      }
      out[done++] = '?';
      do {
        ++in;
        --in_left;
      } while (in_left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    }
  }
  out.resize(done);
  return out;
}

}  // namespace netzwach::report
