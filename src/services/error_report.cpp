#include "services/error_report.h"

#include "services/message_table.h"

namespace netzwach {
namespace {

void append_hex4(std::string& out, uint16_t value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) {
    out.push_back(kDigits[static_cast<unsigned>(value >> shift) & 0xFu]);
  }
}

}  // namespace

std::string error_report(MessageNumber number, CodeLocation where) {
  std::string out = "\r\n";
  out += message_text(number);
  if (number < message::kDosVersion) {
    if (number < message::kNoLineNumber) {
      // The module keeps no line numbers, so the line part names their absence.
      out += message_text(message::kIn);
      out += message_text(message::kLine);
      out += message_text(message::kNoLineNumber);
    }
    out += message_text(message::kModule);
    out += kModuleName;
    out += message_text(message::kAtAddress);
    append_hex4(out, where.segment);
    out.push_back(':');
    append_hex4(out, where.offset);
  }
  out += "\r\n";
  return out;
}

}  // namespace netzwach
