#pragma once

#include <string_view>

namespace netzwach::e2e {

/// The keys the tests type at netzwach.
inline constexpr char kCtrlC[] = "\x03";
inline constexpr char kCtrlS[] = "\x13";
inline constexpr char kCtrlP[] = "\x10";

/// What netzwach shows when a Ctrl+C has stopped it, and the prompt for the key that ends it.
inline constexpr std::string_view kInterrupted = "*Unterbrochen*";
inline constexpr std::string_view kKeyPrompt = "Beliebige Taste zum Fortsetzen drücken";

}  // namespace netzwach::e2e
