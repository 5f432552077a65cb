/*
 * Files the reader's anomalies into the report, up to a limit.
 */
#include "report/file_report.h"

namespace netzwach::report {

void FileCollector::anomaly(const Anomaly& anomaly) {
  // An anomaly without a day can't be tested against the range, so it is kept.
  if (anomaly.near_day && !report_.book.in_range(*anomaly.near_day)) {
    return;
  }
  if (anomaly.near_day) {
    report_.book.mark(*anomaly.near_day);
  }
  if (report_.anomalies.size() < FileReport::kKeptAnomalies) {
    report_.anomalies.push_back(anomaly);
  } else {
    ++report_.anomalies_not_kept;
  }
}

}  // namespace netzwach::report
