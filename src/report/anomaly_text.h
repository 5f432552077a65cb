#pragma once

#include <string>

#include "report/anomaly.h"

namespace netzwach::report {

/// The German description of an anomaly (UTF-8); the protocol's bytes in it are shown as code
/// page 437 characters, so the text holds no control character.
std::string anomaly_message(const Anomaly& anomaly);
/// A short fixed key for machine-read outputs ("uhr_zurueck", ...).
std::string anomaly_key(AnomalyKind kind);

}  // namespace netzwach::report
