#pragma once

#include <string_view>

namespace netzwach::win32 {

/// Where a program without a screen leaves its messages.
class MessageLog {
 public:
  /// One line the program showed.
  virtual void inform(std::wstring_view line) = 0;
  /// Why the program could not run or stopped.
  virtual void report_error(std::wstring_view line) = 0;

 protected:
  ~MessageLog() = default;
};

/// The application log's source Netzwach, where the service's messages go: Windows' event
/// log, read in Event Viewer through the message resource in netzwach.exe that the installer
/// registers. A message that cannot be logged is dropped, as screen output cannot fail.
class EventLog final : public MessageLog {
 public:
  EventLog();
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  void inform(std::wstring_view line) override;
  void report_error(std::wstring_view line) override;

 private:
  void write(unsigned short type, unsigned long id, std::wstring_view line);

  void* source_;
};

}  // namespace netzwach::win32
