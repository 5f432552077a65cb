/*
 * A file is pushed chunk by chunk through a ProtocolReader that lives for one call, and file
 * errors become German texts on the way. The empty text stands for success, so each failure must
 * have words of its own. Opening, refusing a directory, reading, finishing the reader and closing
 * the handle follow in that order, and a failed read still passes through the last two.
 */
#include "report/protocol_file.h"

#include <cstddef>
#include <vector>

namespace netzwach::report {

using platform::FileError;

namespace {

// Large enough that a read costs little per byte; memory stays the same for any file.
constexpr std::size_t kChunk = std::size_t{1} << 20;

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

// NotFound needs its own text before the fallback to read_failure_text, which would call the file
// itself missing.
std::string write_failure_text(FileError error) {
  switch (error) {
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
  if (!opened.ok()) {
    return read_failure_text(opened.error);
  }
  const platform::FileResult<platform::NodeInfo> info = files.info(opened.value);
  // Only a node known to be a directory is refused; if info fails, the read below decides.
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
    if (got.value == 0) {
      break;
    }
    // A read may fill only part of the chunk, and the rest still holds older bytes, so the view
    // ends at got.value.
    reader.feed(std::string_view(reinterpret_cast<const char*>(chunk.data()), got.value));
  }
  // After a failed read this still hands on the line begun and the open period.
  reader.finish();
  files.close(opened.value);
  return failure;
}

}  // namespace netzwach::report
