/*
 * Translates platform failures into run-time error numbers, by the kind of operation that met
 * them. common_error holds the shared meanings and returns nothing for the rest, such as NotFound
 * or NoSpace; the functions around it then supply their own answer, so a failure without a shared
 * meaning still ends in a number.
 */
#include "files/file_errors.h"

#include <optional>

namespace netzwach {
namespace {

using platform::FileError;

/// The failures that mean the same at every operation.
std::optional<MessageNumber> common_error(FileError error) {
  switch (error) {
    case FileError::AccessDenied:
    case FileError::IsDirectory:
    case FileError::NotRegularFile:
      return error::kPathFileAccess;
    case FileError::ReadOnly:  // a write-protected disk
    case FileError::Locked:
      return error::kPermissionDenied;
    case FileError::NameTooLong:
      return error::kBadFileName;
    case FileError::NotDirectory:
      return error::kPathNotFound;
    case FileError::DeviceIo:
      return error::kDeviceIo;
    case FileError::NoDevice:
      return error::kDeviceUnavailable;
    case FileError::NoMedium:
      return error::kDiskNotReady;
    case FileError::WrongMedium:
      return error::kMediaError;
    case FileError::TooManyOpen:
      return error::kTooManyFiles;
    default:
      return std::nullopt;
  }
}

}  // namespace

MessageNumber open_error(FileError error, ChannelMode mode) {
  if (const auto common = common_error(error)) {
    return *common;
  }
  // Reached by failures without a shared meaning: NotFound becomes kFileNotFound for Input,
  // kTooManyFiles for Output and kPathFileAccess for the other two modes.
  switch (mode) {
    case ChannelMode::Input:
      return error::kFileNotFound;
    case ChannelMode::Output:
      return error::kTooManyFiles;
    case ChannelMode::RandomAccess:
    case ChannelMode::Append:
      break;
  }
  return error::kPathFileAccess;
}

MessageNumber create_error(FileError error) {
  switch (error) {
    case FileError::NoSpace:  // no room in the directory for the new entry
      return error::kTooManyFiles;
    case FileError::NotFound:
      return error::kPathNotFound;
    default:
      return common_error(error).value_or(error::kPathFileAccess);
  }
}

MessageNumber transfer_error(FileError error) {
  // NoSpace means a full disk here, while create_error takes it for a full directory.
  if (error == FileError::NoSpace || error == FileError::TooLarge) {
    return error::kDiskFull;
  }
  return common_error(error).value_or(error::kDeviceIo);
}

MessageNumber length_error(FileError error) {
  // BadPosition is singled out only here; in a transfer it falls through to kDeviceIo.
  return error == FileError::BadPosition ? error::kBadRecordNumber : transfer_error(error);
}

}  // namespace netzwach
