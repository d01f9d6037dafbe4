// On Windows the host's errors are the system's own codes (GetLastError), which below 256
// are the DOS error codes themselves: the DOS error of a HostError is the code.
#include <windows.h>

#include "host/dos_errors.h"
#include "win32/host_win32.h"

namespace echogrid {

namespace {

constexpr int kLargestCode = INT16_MAX - kECodeDosErrorBase;

ErrorKind KindOfSystemCode(int code) {
  switch (code) {
    case ERROR_SUCCESS:
      return ErrorKind::kNone;
    case ERROR_FILE_NOT_FOUND:
      return ErrorKind::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return ErrorKind::kPathNotFound;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return ErrorKind::kBadName;
    case ERROR_TOO_MANY_OPEN_FILES:
      return ErrorKind::kTooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
      return ErrorKind::kAccessDenied;
    case ERROR_INVALID_HANDLE:
      return ErrorKind::kInvalidHandle;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ErrorKind::kOutOfMemory;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return ErrorKind::kSharingViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      return ErrorKind::kDiskFull;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return ErrorKind::kFileExists;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_IO_DEVICE:
      return ErrorKind::kMediaError;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NO_MEDIA_IN_DRIVE:
      return ErrorKind::kNotReady;
    default:
      return ErrorKind::kOther;
  }
}

}  // namespace

// A code that does not fit 256 + the code into an ECode has the general failure's DOS
// error, 31.
HostError HostErrorFromSystemCode(unsigned long code) {
  int value = static_cast<int>(code);
  ErrorKind kind = KindOfSystemCode(value);
  if (kind == ErrorKind::kNone) return kNoError;
  int16_t dos_error =
      value > 0 && value <= kLargestCode ? static_cast<int16_t>(value) : kDosGeneralFailure;
  return HostError{kind, dos_error, value};
}

// The system's message without its line end.
std::string SystemErrorText(const HostError& error) {
  if (error.system_error == 0) return ErrorKindWords(error.kind);
  char text[512];
  DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(error.system_error), 0, text, sizeof text, nullptr);
  std::string message(text, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return message.empty() ? "system error " + std::to_string(error.system_error) : message;
}

}  // namespace echogrid
