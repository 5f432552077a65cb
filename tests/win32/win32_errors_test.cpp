#include "platform/win32/win32_errors.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "case_name.h"
#include "files/file_errors.h"

namespace netzwach::win32 {
namespace {

// A Windows failure must end in the run-time error a DOS program got for it, by way of the
// platform's reason and the file layer's numbering, the same as the errno of Linux.
enum class Operation { OpenInput, OpenOutput, Create, Transfer };

struct ErrorCase {
  const char* what;
  uint32_t code;
  Operation operation;
  MessageNumber expected;
};

MessageNumber run_time_error(platform::FileError error, Operation operation) {
  switch (operation) {
    case Operation::OpenInput:
      return open_error(error, ChannelMode::Input);
    case Operation::OpenOutput:
      return open_error(error, ChannelMode::Output);
    case Operation::Create:
      return create_error(error);
    case Operation::Transfer:
      break;
  }
  return transfer_error(error);
}

class Win32ErrorTable : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(Win32ErrorTable, GivesTheRunTimeErrorOfLinux) {
  const ErrorCase& c = GetParam();
  EXPECT_EQ(run_time_error(file_error_from_win32(c.code), c.operation), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Win32ErrorTable,
    ::testing::Values(
        ErrorCase{"EmptyDriveAtOpen", ERROR_NOT_READY, Operation::OpenInput, error::kDiskNotReady},
        ErrorCase{"EmptyDriveAtWrite", ERROR_NOT_READY, Operation::Transfer, error::kDiskNotReady},
        ErrorCase{"DiskFullAtWrite", ERROR_DISK_FULL, Operation::Transfer, error::kDiskFull},
        ErrorCase{"HandleDiskFullAtWrite", ERROR_HANDLE_DISK_FULL, Operation::Transfer,
                  error::kDiskFull},
        ErrorCase{"QuotaAtWrite", 1295, Operation::Transfer, error::kDiskFull},
        ErrorCase{"FileTooLargeAtWrite", ERROR_FILE_TOO_LARGE, Operation::Transfer,
                  error::kDiskFull},
        ErrorCase{"DiskFullAtCreate", ERROR_DISK_FULL, Operation::Create, error::kTooManyFiles},
        ErrorCase{"WriteProtected", ERROR_WRITE_PROTECT, Operation::OpenOutput,
                  error::kPermissionDenied},
        ErrorCase{"WriteProtectedAtWrite", ERROR_WRITE_PROTECT, Operation::Transfer,
                  error::kPermissionDenied},
        ErrorCase{"SharingViolation", ERROR_SHARING_VIOLATION, Operation::OpenInput,
                  error::kPermissionDenied},
        ErrorCase{"LockViolation", ERROR_LOCK_VIOLATION, Operation::Transfer,
                  error::kPermissionDenied},
        ErrorCase{"PathNotFoundAtCreate", ERROR_PATH_NOT_FOUND, Operation::Create,
                  error::kPathNotFound},
        ErrorCase{"FileNotFoundAtInput", ERROR_FILE_NOT_FOUND, Operation::OpenInput,
                  error::kFileNotFound},
        ErrorCase{"AccessDenied", ERROR_ACCESS_DENIED, Operation::OpenOutput,
                  error::kPathFileAccess},
        ErrorCase{"DirectoryName", ERROR_DIRECTORY, Operation::OpenInput, error::kPathNotFound},
        ErrorCase{"NameTooLong", ERROR_FILENAME_EXCED_RANGE, Operation::OpenInput,
                  error::kBadFileName},
        ErrorCase{"InvalidName", ERROR_INVALID_NAME, Operation::Create, error::kBadFileName},
        ErrorCase{"Crc", ERROR_CRC, Operation::Transfer, error::kDeviceIo},
        ErrorCase{"SectorNotFound", ERROR_SECTOR_NOT_FOUND, Operation::Transfer, error::kDeviceIo},
        ErrorCase{"WrongDisk", ERROR_WRONG_DISK, Operation::OpenInput, error::kMediaError},
        ErrorCase{"NoDevice", ERROR_DEV_NOT_EXIST, Operation::OpenInput, error::kDeviceUnavailable},
        ErrorCase{"TooManyOpen", ERROR_TOO_MANY_OPEN_FILES, Operation::OpenInput,
                  error::kTooManyFiles},
        ErrorCase{"UnknownCodeAtWrite", ERROR_INVALID_HANDLE, Operation::Transfer,
                  error::kDeviceIo}),
    ::netzwach::testing::NameByWhat());

}  // namespace
}  // namespace netzwach::win32
