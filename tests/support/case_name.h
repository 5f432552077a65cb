#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace netzwach::testing {

/// A name for one case of a table, the same in every build and listing: the letters and digits
/// of the words of `text`, each word begun in upper case ("Empty" for a text without any).
std::string words_name(std::string_view text);

/// A name for a case about bytes, which keeps apart texts that differ in one byte: runs of
/// letters and digits as they are, every other byte as a word of its own (Colon, Bs, Dot, Sp,
/// Cr, Lf, Nul, Esc, Eof for 0x1A, ..., or xHH), joined by "_".
std::string bytes_name(std::string_view bytes);

/// bytes_name of the entries joined by "|"; "None" for no entries.
std::string list_name(const std::vector<std::string>& entries);

/// A moment as YYYYMMDD_HHMMSS_hh.
std::string moment_name(const platform::Date& date, const platform::TimeOfDay& time);

/// Names the cases of a table by the `what` that each case carries (a name generator for
/// INSTANTIATE_TEST_SUITE_P, which hands it the case's TestParamInfo).
struct NameByWhat {
  template <typename ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return words_name(info.param.what);
  }
};

}  // namespace netzwach::testing
