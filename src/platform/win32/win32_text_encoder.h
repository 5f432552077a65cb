#pragma once

#include <string>
#include <string_view>

#include "platform/text_encoder.h"

namespace netzwach::win32 {

/// A Windows code page through WideCharToMultiByte: the console's output code page for the
/// report, so that its text reads right where it is shown and in a file typed there.
class Win32TextEncoder final : public platform::TextEncoder {
 public:
  explicit Win32TextEncoder(unsigned code_page) : code_page_(code_page) {}

  /// The console's output code page; without a console the OEM code page, which a console
  /// opened later would show.
  static unsigned console_code_page();

  bool takes_utf8() override;
  std::string encode(std::string_view utf8) override;
  /// Notepad before Windows 10 shows a text without CR as one line.
  std::string_view line_end() override { return "\r\n"; }

 private:
  void encode_one(const std::wstring& character, std::string& out) const;

  unsigned code_page_;
};

}  // namespace netzwach::win32
