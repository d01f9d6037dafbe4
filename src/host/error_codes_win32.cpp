// On Windows the host's errors are the system's own codes (GetLastError), which below 256
// are the DOS error codes themselves: an ECode is 256 + the code.
#include <windows.h>

#include "host/error_codes.h"
#include "host/runtime_error.h"

namespace echogrid {

namespace {

constexpr int kLargestCode = INT16_MAX - 256;
constexpr int kDosGeneralFailure = 31;

}  // namespace

// A code that does not fit 256 + the code into an ECode is the general failure, 287.
int16_t ECodeFromErrno(int error) {
  int code = error > 0 && error <= kLargestCode ? error : kDosGeneralFailure;
  return static_cast<int16_t>(256 + code);
}

// The numbers of the POSIX host for the same meanings; a code without one of its own is
// the device I/O error, 57.
int RuntimeErrorFromErrno(int error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return kFileNotFound;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return kBadFileName;
    case ERROR_TOO_MANY_OPEN_FILES:
      return kTooManyFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
      return kPermissionDenied;
    case ERROR_NOT_READY:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NO_MEDIA_IN_DRIVE:
      return kDiskNotReady;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_IO_DEVICE:
      return kDiskMediaError;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      return kDiskFull;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return kOutOfMemory;
    default:
      return kDeviceIoError;
  }
}

// The system's message without its line end.
std::string SystemErrorText(int error) {
  char text[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, static_cast<DWORD>(error), 0, text, sizeof text,
                                nullptr);
  std::string message(text, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return message.empty() ? "system error " + std::to_string(error) : message;
}

}  // namespace echogrid
