/*
 * Sends a command's output to the interpreter's streams, to nowhere or to a redirection file. open
 * chooses among the three and records the choice in kind_, which write and close then go by; until
 * open chooses otherwise, output goes to the streams. A failure comes back as a message and
 * success as nullopt, so reporting is left to the caller.
 */
#include "cmd/command_output.h"

#include <span>

#include "cmd/dos_names.h"
#include "cmd/messages.h"

namespace netzwach::cmd {
namespace {

using platform::FileError;

std::string failure(std::string_view name, FileError error) {
  return message_with_reason("Umleitung nicht m\u00f6glich", name, error);
}

}  // namespace

CommandOutput::~CommandOutput() {
  // The message is dropped here, so a caller that must learn of a failed close has to call close()
  // itself first.
  close();
}

std::optional<std::string> CommandOutput::open(const Redirection& redirection,
                                               const platform::DriveMap& drives,
                                               const platform::PathStyle& paths) {
  if (redirection.mode == Redirection::Mode::None) {
    return std::nullopt;
  }
  name_ = redirection.target;
  if (is_null_device(name_)) {
    kind_ = Kind::Null;
    return std::nullopt;
  }
  const MatchedName resolved = resolve_dos_name(name_, drives, paths, files_);
  if (resolved.fault != NameFault::None) {
    return name_fault_message(resolved, name_);
  }
  if (resolved.directory_form) {
    return failure(name_, FileError::IsDirectory);
  }
  const auto found = files_.look_up(resolved.path, true);
  if (!found.ok()) {
    return failure(name_, found.error);
  }
  if (found.value.kind == platform::NodeKind::Directory) {
    return failure(name_, FileError::IsDirectory);
  }
  // The look-up decides how to open: a missing name must be created new, while anything present is
  // opened as it stands, without being cut yet.
  auto opened = files_.open(resolved.path, platform::Access::Write,
                            found.value.kind == platform::NodeKind::Missing
                                ? platform::Disposition::CreateNew
                                : platform::Disposition::OpenExisting);
  // The name was missing at the look-up but has appeared since, so what is there now is opened
  // instead.
  if (opened.error == FileError::Exists) {
    opened =
        files_.open(resolved.path, platform::Access::Write, platform::Disposition::OpenExisting);
  }
  if (!opened.ok()) {
    return failure(name_, opened.error);
  }
  // Kind and handle are recorded before the seek or truncate below; if that step fails, close() or
  // the destructor still gives the handle back.
  kind_ = Kind::File;
  file_ = opened.value;
  // A device keeps what it has; only a file is cut or appended to.
  if (found.value.kind == platform::NodeKind::File) {
    const FileError placed = redirection.mode == Redirection::Mode::Append
                                 ? files_.seek(file_, 0, platform::SeekFrom::End).error
                                 : files_.truncate(file_, 0);
    if (placed != FileError::None) {
      return failure(name_, placed);
    }
  }
  return std::nullopt;
}

std::optional<std::string> CommandOutput::write(std::string_view bytes) {
  switch (kind_) {
    case Kind::Streams:
      streams_.write_output(bytes);
      return std::nullopt;
    case Kind::Null:
      return std::nullopt;
    case Kind::File:
      break;
  }
  const auto written = files_.write(file_, std::as_bytes(std::span(bytes.data(), bytes.size())));
  if (!written.ok()) {
    return message_with_reason("Schreibfehler", name_, written.error);
  }
  return std::nullopt;
}

std::optional<std::string> CommandOutput::close() {
  if (kind_ != Kind::File) {
    return std::nullopt;
  }
  // Reset before the handle is closed, so that a second call, such as the destructor's after an
  // explicit close, returns early and never closes the same handle twice.
  kind_ = Kind::Null;
  const FileError closed = files_.close(file_);
  if (closed != FileError::None) {
    return message_with_reason("Schreibfehler", name_, closed);
  }
  return std::nullopt;
}

}  // namespace netzwach::cmd
