#include "platform/posix/posix_text_encoder.h"

#include <cerrno>
#include <string>

#include "platform/ascii_spelling.h"
#include "platform/utf8_characters.h"

namespace netzwach::posix {

namespace {

// iconv_open's failure value is (iconv_t)-1.
const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

bool is_utf8(std::string codeset) {
  for (char& c : codeset) {
    c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return codeset == "UTF-8" || codeset == "UTF8";
}

// Converts all of `in` or nothing: false leaves `out` as it was.
bool convert(iconv_t cd, std::string_view in, std::string& out) {
  if (cd == kNoConversion) {
    return false;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string buffer(in.size() * 4 + 16, '\0');
  // iconv takes non-const input pointers; it does not write through them.
  char* in_ptr = const_cast<char*>(in.data());
  std::size_t in_left = in.size();
  char* out_ptr = buffer.data();
  std::size_t out_left = buffer.size();
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
      iconv(cd, nullptr, nullptr, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
    return false;
  }
  out.append(buffer.data(), buffer.size() - out_left);
  return true;
}

}  // namespace

PosixTextEncoder::PosixTextEncoder(const char* codeset)
    : exact_(kNoConversion), transliterate_(kNoConversion) {
  const std::string name = codeset != nullptr && *codeset != '\0' ? codeset : "ANSI_X3.4-1968";
  identity_ = is_utf8(name);
  if (!identity_) {
    exact_ = iconv_open(name.c_str(), "UTF-8");
    transliterate_ = iconv_open((name + "//TRANSLIT").c_str(), "UTF-8");
  }
}

PosixTextEncoder::~PosixTextEncoder() {
  for (const iconv_t cd : {exact_, transliterate_}) {
    if (cd != kNoConversion) {
      iconv_close(cd);
    }
  }
}

// A character that the set lacks: its German spelling, else what iconv makes of it (a
// transliteration that is not just a "?"), else "?".
void PosixTextEncoder::encode_one(std::string_view character, std::string& out) {
  const std::string_view spelling =
      platform::ascii_spelling(platform::first_utf8_char(character).code);
  if (!spelling.empty()) {
    out += spelling;
    return;
  }
  std::string translated;
  if (convert(transliterate_, character, translated) && translated != "?") {
    out += translated;
    return;
  }
  out += '?';
}

std::string PosixTextEncoder::encode(std::string_view utf8) {
  if (identity_) {
    return std::string(utf8);
  }
  std::string out;
  out.reserve(utf8.size());
  // Runs of 7-bit text pass as they are; every other character is converted alone.
  platform::encode_characters(utf8, out, [this](std::string_view character, std::string& into) {
    if (!convert(exact_, character, into)) {
      encode_one(character, into);
    }
  });
  return out;
}

}  // namespace netzwach::posix
