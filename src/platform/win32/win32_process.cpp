#include "platform/win32/win32_process.h"

#include <windows.h>

#include <optional>
#include <string_view>

#include "platform/win32/wide_text.h"

namespace netzwach::win32 {
namespace {

constexpr std::string_view kCopyQuestionOff = "COPYCMD=/Y";

// The child's output, for a program without a console: a temporary file that goes when it is
// closed, inherited by the child as its standard output and error.
class CapturedOutput {
 public:
  CapturedOutput() {
    std::wstring folder(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    std::wstring name(MAX_PATH + 1, L'\0');
    if (length == 0 || length > folder.size() ||
        GetTempFileNameW(folder.c_str(), L"nzw", 0, name.data()) == 0) {
      return;
    }
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE file =
        CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                    CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      DeleteFileW(name.c_str());
      return;
    }
    file_ = file;
  }
  ~CapturedOutput() {
    if (file_ != nullptr) {
      CloseHandle(file_);
    }
  }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  HANDLE handle() const { return file_; }

  /// What the child wrote, at most the first 64 KiB.
  std::string contents() const {
    constexpr DWORD kLimit = 64 * 1024;
    std::string bytes(kLimit, '\0');
    DWORD read = 0;
    if (file_ == nullptr || SetFilePointer(file_, 0, nullptr, FILE_BEGIN) != 0 ||
        ReadFile(file_, bytes.data(), kLimit, &read, nullptr) == 0) {
      return {};
    }
    bytes.resize(read);
    return bytes;
  }

 private:
  HANDLE file_ = nullptr;
};

}  // namespace

bool names_variable(std::string_view entry, std::string_view name) {
  if (entry.size() <= name.size() || entry[name.size()] != '=') {
    return false;
  }
  // Windows' names are case-insensitive.
  for (std::size_t index = 0; index < name.size(); ++index) {
    const auto upper = [](char c) {
      return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    };
    if (upper(entry[index]) != upper(name[index])) {
      return false;
    }
  }
  return true;
}

std::wstring command_line_of(const std::string& path, const std::vector<std::string>& arguments) {
  // The path is quoted so that a blank in it (C:\Program Files) does not split it; a path
  // holds no quote.
  std::wstring line = L"\"" + widen(path) + L"\"";
  for (const std::string& argument : arguments) {
    line += L' ';
    line += widen(argument);
  }
  return line;
}

std::wstring environment_block_of(const std::vector<std::string>& environment) {
  std::wstring block;
  for (const std::string& entry : environment) {
    if (names_variable(entry, "COPYCMD")) {
      continue;
    }
    block += widen(entry);
    block.push_back(L'\0');
  }
  block += widen(kCopyQuestionOff);
  block.push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

platform::RunOutcome Win32Process::run(const std::string& path,
                                       const std::vector<std::string>& arguments,
                                       const std::vector<std::string>& environment) {
  std::wstring line = command_line_of(path, arguments);
  std::wstring block = environment_block_of(environment);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The child writes where the program writes: the console, or a file it was sent to.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::optional<CapturedOutput> captured;
  DWORD flags = CREATE_UNICODE_ENVIRONMENT;
  if (forward_ != nullptr) {
    captured.emplace();
    startup.hStdInput = nullptr;
    startup.hStdOutput = captured->handle();
    startup.hStdError = captured->handle();
    flags |= CREATE_NO_WINDOW;
  }
  PROCESS_INFORMATION started{};
  // No application name: Windows then adds ".exe" to a path without one, as DOS found
  // COMMAND.COM. Only the standard handles are inheritable; every file the program opens is not.
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, block.data(), nullptr,
                     &startup, &started) == 0) {
    const DWORD code = GetLastError();
    if (code == ERROR_NOT_ENOUGH_MEMORY || code == ERROR_OUTOFMEMORY ||
        code == ERROR_NO_SYSTEM_RESOURCES || code == ERROR_COMMITMENT_LIMIT) {
      return platform::RunOutcome::NoMemory;
    }
    return platform::RunOutcome::NotStarted;
  }
  CloseHandle(started.hThread);
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD exit_code = 1;
  GetExitCodeProcess(started.hProcess, &exit_code);
  CloseHandle(started.hProcess);
  if (captured) {
    forward_->write_output(captured->contents());
    forward_->write_output("\r\n");
  }
  return exit_code == 0 ? platform::RunOutcome::Succeeded : platform::RunOutcome::Ended;
}

}  // namespace netzwach::win32
