/*
 * Turns errno values into the host's error value. The number picks a kind, the kind makes the
 * error, and the errno is kept beside it so that the system's own text can still be given later.
 */
#include "posix/host_error_posix.h"

#include <cerrno>
#include <cstring>

namespace echogrid {

namespace {

// Several numbers share a kind, so the errno cannot be told from the kind alone. One not listed,
// such as EINVAL, becomes kOther and so is still an error.
ErrorKind KindOfErrno(int error) {
  switch (error) {
    case 0:
      return ErrorKind::kNone;
    case ENOENT:
      return ErrorKind::kFileNotFound;
    case ENOTDIR:
      return ErrorKind::kPathNotFound;
    case ENAMETOOLONG:
      return ErrorKind::kBadName;
    case ELOOP:
      return ErrorKind::kLinkLoop;
    case EMFILE:
    case ENFILE:
      return ErrorKind::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ErrorKind::kAccessDenied;
    case ETXTBSY:
      return ErrorKind::kFileBusy;
    case EBADF:
      return ErrorKind::kInvalidHandle;
    case ENOMEM:
      return ErrorKind::kOutOfMemory;
    case EBUSY:
      return ErrorKind::kSharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ErrorKind::kDiskFull;
    case EEXIST:
      return ErrorKind::kFileExists;
    case EIO:
      return ErrorKind::kMediaError;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return ErrorKind::kNotReady;
    default:
      return ErrorKind::kOther;
  }
}

}  // namespace

// The DOS error is that of the kind's meaning.
HostError HostErrorFromErrno(int error) {
  HostError made = MakeHostError(KindOfErrno(error));
  made.system_error = error;
  return made;
}

// An error made from a kind alone has no errno to look up, so it takes the words of its kind.
std::string SystemErrorText(const HostError& error) {
  return error.system_error != 0 ? std::strerror(error.system_error) : ErrorKindWords(error.kind);
}

}  // namespace echogrid
