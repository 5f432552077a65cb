#pragma once

#include <memory>

#include "report/format_writer.h"

namespace netzwach::report {

/// The metrics of every protocol, once each (a path given twice counts once, as the same series
/// twice would make the whole file invalid to the collector). An unreadable protocol is a
/// value. The first protocol is the machine's own, any further one counts as a copy of it (the
/// stick's). Local stamps become Unix time by the offsets the context's clock gives.
std::unique_ptr<FormatWriter> prometheus_writer(const WriterContext& context);

}  // namespace netzwach::report
