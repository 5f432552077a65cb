#pragma once

#include <cstdint>
#include <string>

/// Makes protocol files as a machine writes them over the years: on working days a start in
/// the morning and one after lunch, now and then a power cut in between, once in a while a
/// start that found no temp file (its error line, and no switch-on line); nothing on weekends. A
/// century is about 4 MB.
namespace netzwach::bench {

class ProtocolGenerator {
 public:
  explicit ProtocolGenerator(std::uint32_t seed) : state_(seed * 2654435761U + 1U) {}

  /// Appends one machine's whole protocol from 1 January of `first_year` for `years` years.
  void machine(std::string& out, int first_year, int years);

 private:
  std::uint32_t next(std::uint32_t bound) {
    state_ = state_ * 1664525U + 1013904223U;
    return (state_ >> 8) % bound;
  }
  std::uint32_t state_;
};

}  // namespace netzwach::bench
