/*
 * Translates an errno value through two separate switches, one to a DOS error code that
 * ECodeFromErrno raises by 256, the other to a run-time error number. The two group the errors
 * differently, so an errno added to one still falls to the default of the other until it is placed
 * there too.
 */
#include "host/error_codes.h"

#include <cerrno>
#include <cstring>

#include "host/runtime_error.h"

namespace echogrid {

namespace {

// DOS error codes of the same meaning as the host's errors.
constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosTooManyOpenFiles = 4;
constexpr int kDosAccessDenied = 5;
constexpr int kDosInvalidHandle = 6;
constexpr int kDosInsufficientMemory = 8;
constexpr int kDosGeneralFailure = 31;
constexpr int kDosSharingViolation = 32;
constexpr int kDosDiskFull = 39;
constexpr int kDosFileExists = 80;
constexpr int kDosFailedByCriticalError = 83;

// ENOENT gives 2 and so ECode 258; EIO and the missing-device errors share 83 and so 339.
int DosErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return kDosAccessDenied;
    case EBADF:
      return kDosInvalidHandle;
    case ENOMEM:
      return kDosInsufficientMemory;
    // Busy counts as a sharing violation here, ECode 288, but as a disk not ready in
    // RuntimeErrorFromErrno.
    case EBUSY:
      return kDosSharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDosDiskFull;
    case EEXIST:
      return kDosFileExists;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDosFailedByCriticalError;
    default:
      return kDosGeneralFailure;
  }
}

}  // namespace

// An error without a DOS counterpart of its own is the general failure, 287.
int16_t ECodeFromErrno(int error) {
  return static_cast<int16_t>(256 + DosErrorFromErrno(error));
}

// An error without a number of its own is the device I/O error, 57.
int RuntimeErrorFromErrno(int error) {
  // ENOTDIR joins ENOENT here, while EIO is kept apart from the missing-device errors. EBADF,
  // ELOOP and ETXTBSY have DOS codes above but take the default here.
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kFileNotFound;
    case ENAMETOOLONG:
      return kBadFileName;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kPermissionDenied;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EBUSY:
      return kDiskNotReady;
    case EIO:
      return kDiskMediaError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case ENOMEM:
      return kOutOfMemory;
    default:
      return kDeviceIoError;
  }
}

// The returned std::string holds a copy, so a later strerror call that reuses its buffer does not
// change it.
std::string SystemErrorText(int error) { return std::strerror(error); }

}  // namespace echogrid
