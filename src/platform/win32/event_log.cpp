/*
 * Writes each message as one event under the source Netzwach, which is registered for as long as
 * the object lives.
 */
#include "platform/win32/event_log.h"

#include <windows.h>

#include <string>

#include "netzwach_messages.h"

namespace netzwach::win32 {

EventLog::EventLog() : source_(RegisterEventSourceW(nullptr, L"Netzwach")) {}

EventLog::~EventLog() {
  if (source_ != nullptr) {
    DeregisterEventSource(source_);
  }
}

void EventLog::inform(std::wstring_view line) {
  write(EVENTLOG_INFORMATION_TYPE, NETZWACH_MESSAGE, line);
}

void EventLog::report_error(std::wstring_view line) {
  write(EVENTLOG_ERROR_TYPE, NETZWACH_ERROR, line);
}

void EventLog::write(unsigned short type, unsigned long id, std::wstring_view line) {
  if (source_ == nullptr) {
    return;
  }
  // ReportEventW needs null-terminated strings, which a view does not promise, hence the copy. The
  // event carries one string and no binary data.
  const std::wstring text(line);
  const wchar_t* strings[] = {text.c_str()};
  ReportEventW(source_, type, 0, id, nullptr, 1, 0, strings, nullptr);
}

}  // namespace netzwach::win32
