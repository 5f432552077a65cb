#pragma once

#include <optional>
#include <string>

namespace netzwach::win32 {

/// The records folder the installer registered: HKLM\Software\Netzwach, value Records (the
/// 64-bit view, where a 64-bit installer writes). None when it is not registered or empty.
std::optional<std::wstring> registered_records_folder();

/// Makes `folder` the current directory; false (and the directory unchanged) when it is
/// missing or no directory. Windows' error is left in GetLastError.
bool enter_records_folder(const std::wstring& folder);

/// The protocol the report reads when no file is named: NETZWACH.DAT of the registered records
/// folder, else of the current folder; by its full path (UTF-8), so that a message about it
/// says where it looked.
std::string default_protocol();

}  // namespace netzwach::win32
