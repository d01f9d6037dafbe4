/*
 * Maps the host's error kinds to run-time error numbers, where several kinds may share one: a
 * sharing violation and a drive that is not ready both give 71.
 */
#include "host/runtime_error.h"

namespace echogrid {

int RuntimeErrorOf(const HostError& error) {
  switch (error.kind) {
    case ErrorKind::kFileNotFound:
    case ErrorKind::kPathNotFound:
      return kFileNotFound;
    case ErrorKind::kBadName:
      return kBadFileName;
    case ErrorKind::kTooManyOpenFiles:
      return kTooManyFiles;
    case ErrorKind::kAccessDenied:
      return kPermissionDenied;
    case ErrorKind::kNotReady:
    case ErrorKind::kSharingViolation:
      return kDiskNotReady;
    case ErrorKind::kMediaError:
      return kDiskMediaError;
    case ErrorKind::kDiskFull:
      return kDiskFull;
    case ErrorKind::kOutOfMemory:
      return kOutOfMemory;
    // kInvalidHandle and kOther, for instance, end here as 57.
    default:
      return kDeviceIoError;
  }
}

}  // namespace echogrid
