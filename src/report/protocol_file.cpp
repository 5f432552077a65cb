/*
 * Streams a protocol file through a ProtocolReader and puts file errors into German words. The
 * main path opens the file, turns a directory away and feeds chunks until a read returns nothing
 * or fails; an empty result means success. A denied open takes a path of its own, which climbs
 * from the file towards the root to find what blocks it and names the group that may pass. Write
 * errors differ from read errors in a few texts only and share the rest.
 */
#include "report/protocol_file.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace netzwach::report {

using platform::FileError;

namespace {

// Large enough that a read costs little per byte; memory stays the same for any file.
constexpr std::size_t kChunk = std::size_t{1} << 20;

// The octal permission bits of POSIX; on a folder the execute bit is the right to look up entries
// in it.
constexpr uint32_t kGroupRead = 0040;
constexpr uint32_t kOthersRead = 0004;
constexpr uint32_t kGroupSearch = 0010;
constexpr uint32_t kOthersSearch = 0001;

// The group whose members alone may pass `node` (read a file, enter a folder), or none.
std::string group_alone(platform::FileSystem& files, const platform::NodeInfo& node) {
  const bool folder = node.kind == platform::NodeKind::Directory;
  const uint32_t group_bit = folder ? kGroupSearch : kGroupRead;
  const uint32_t others_bit = folder ? kOthersSearch : kOthersRead;
  // A file with 0640 yields its group. With 0644 others may read too, and with 0600 the group may
  // not, so neither names one.
  if ((node.permissions & group_bit) == 0 || (node.permissions & others_bit) != 0) {
    return {};
  }
  return files.group_name(node.group);
}

// Access denied where only a group may read names the group: joining it is the remedy (the
// records under the unit, for one). What denies is the file, or the nearest folder on its
// path whose entries cannot be looked up.
std::string access_denied_text(platform::FileSystem& files, const std::string& name) {
  std::string group;
  std::string path = name;
  for (;;) {
    // A look-up is denied when a folder above cannot be searched, so the first path that succeeds
    // on the way up is the one that blocks. If /a/b may not be searched, /a/b/c is denied, /a/b is
    // found, and its search bits are tested.
    const platform::FileResult<platform::NodeInfo> node = files.look_up(path, true);
    if (node.ok()) {
      group = path == name || node.value.kind == platform::NodeKind::Directory
                  ? group_alone(files, node.value)
                  : std::string();
      break;
    }
    const std::size_t slash = path.find_last_of('/');
    // Any other error, or a relative name with no folder left to strip, ends the climb without a
    // group.
    if (node.error != FileError::AccessDenied || slash == std::string::npos) {
      break;
    }
    // For /x the slash is at 0, where substr would give an empty path instead of the root.
    path = slash == 0 ? std::string("/") : path.substr(0, slash);
  }
  std::string text = read_failure_text(FileError::AccessDenied);
  if (!group.empty()) {
    text += " (lesen darf nur die Gruppe \xE2\x80\x9E" + group + "\xE2\x80\x9C)";
  }
  return text;
}

}  // namespace

std::string read_failure_text(FileError error) {
  switch (error) {
    case FileError::NotFound:
      return "Datei nicht gefunden";
    case FileError::AccessDenied:
      return "Zugriff verweigert";
    case FileError::IsDirectory:
      return "ist ein Verzeichnis";
    case FileError::DeviceIo:
      return "Lesefehler auf dem Datenträger";
    case FileError::NotDirectory:
      return "Pfad nicht gefunden";
    case FileError::NameTooLong:
      return "Name zu lang";
    case FileError::Loop:
      return "zu viele symbolische Verknüpfungen";
    case FileError::NoMemory:
      return "Lesefehler (kein Speicher frei)";
    case FileError::TooManyOpen:
      return "Lesefehler (zu viele offene Dateien)";
    case FileError::NoDevice:
    case FileError::NoMedium:
    case FileError::WrongMedium:
      return "Lesefehler (kein Datenträger)";
    default:
      return "Lesefehler";
  }
}

std::string write_failure_text(FileError error) {
  switch (error) {
    // For a write the missing part is the folder, not the file.
    case FileError::NotFound:
      return "Verzeichnis nicht gefunden";
    case FileError::ReadOnly:
      return "Datenträger schreibgeschützt";
    case FileError::NoSpace:
      return "Datenträger voll";
    default:
      return read_failure_text(error);
  }
}

std::string read_protocol_file(platform::FileSystem& files, const std::string& name,
                               ReaderSink& sink) {
  const platform::FileResult<platform::FileHandle> opened =
      files.open(name, platform::Access::Read, platform::Disposition::OpenExisting);
  if (opened.error == FileError::AccessDenied) {
    return access_denied_text(files, name);
  }
  if (!opened.ok()) {
    return read_failure_text(opened.error);
  }
  // Opening a directory for reading can succeed, so its kind is asked of the open handle. If that
  // query fails, reading goes on and its own result decides.
  const platform::FileResult<platform::NodeInfo> info = files.info(opened.value);
  if (info.ok() && info.value.kind == platform::NodeKind::Directory) {
    files.close(opened.value);
    return read_failure_text(FileError::IsDirectory);
  }
  ProtocolReader reader(sink);
  std::vector<std::byte> chunk(kChunk);
  std::string failure;
  for (;;) {
    const platform::FileResult<std::size_t> got = files.read(opened.value, chunk);
    if (!got.ok()) {
      failure = read_failure_text(got.error);
      break;
    }
    // Only an empty read is the end; a pipe may return less than a full chunk before it.
    if (got.value == 0) {
      break;
    }
    reader.feed(std::string_view(reinterpret_cast<const char*>(chunk.data()), got.value));
  }
  // Also runs after a failed read, so that the last line and a running period still reach the
  // sink.
  reader.finish();
  files.close(opened.value);
  return failure;
}

}  // namespace netzwach::report
