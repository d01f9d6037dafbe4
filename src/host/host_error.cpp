/*
 * Turns an ErrorKind into the other forms an error takes: a DOS error number, an ECode and English
 * words. MakeHostError fills a HostError from the kind through DosErrorOfKind, and ECodeOf later
 * reads the stored number, not the kind, so a host can supply a number of its own. The two
 * switches each list every kind, and a new kind needs a case in both. The PrintTo overloads build
 * on ErrorKindWords.
 */
#include "host/host_error.h"

#include <ostream>

#include "host/dos_errors.h"

namespace echogrid {

namespace {

// Several kinds share one number, so the kind cannot be recovered from it: kPathNotFound, kBadName
// and kLinkLoop all become kDosPathNotFound.
int16_t DosErrorOfKind(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kNone:
      return 0;
    case ErrorKind::kFileNotFound:
      return kDosFileNotFound;
    case ErrorKind::kPathNotFound:
    case ErrorKind::kBadName:
    case ErrorKind::kLinkLoop:
      return kDosPathNotFound;
    case ErrorKind::kTooManyOpenFiles:
      return kDosTooManyOpenFiles;
    case ErrorKind::kAccessDenied:
    case ErrorKind::kFileBusy:
      return kDosAccessDenied;
    case ErrorKind::kInvalidHandle:
      return kDosInvalidHandle;
    case ErrorKind::kOutOfMemory:
      return kDosInsufficientMemory;
    case ErrorKind::kSharingViolation:
      return kDosSharingViolation;
    case ErrorKind::kDiskFull:
      return kDosDiskFull;
    case ErrorKind::kFileExists:
      return kDosFileExists;
    case ErrorKind::kMediaError:
    case ErrorKind::kNotReady:
      return kDosFailedByCriticalError;
    case ErrorKind::kOther:
      // Leaves the switch for the general failure below, which also catches a value outside the
      // enumeration.
      break;
  }
  return kDosGeneralFailure;
}

}  // namespace

// The system number stays 0 because no host call stands behind the error.
HostError MakeHostError(ErrorKind kind) { return HostError{kind, DosErrorOfKind(kind), 0}; }

// Success is judged by the kind alone. For kDiskFull the stored 39 becomes 256 + 39 = 295.
int16_t ECodeOf(const HostError& error) {
  return error.ok() ? int16_t{0} : ECodeOfDosError(error.dos_error);
}

std::string ErrorKindWords(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kNone:
      return "Success";
    case ErrorKind::kFileNotFound:
      return "No such file or directory";
    case ErrorKind::kPathNotFound:
      return "Not a directory";
    case ErrorKind::kBadName:
      return "File name too long";
    case ErrorKind::kLinkLoop:
      return "Too many levels of symbolic links";
    case ErrorKind::kTooManyOpenFiles:
      return "Too many open files";
    case ErrorKind::kAccessDenied:
      return "Permission denied";
    case ErrorKind::kFileBusy:
      return "Text file busy";
    case ErrorKind::kInvalidHandle:
      return "Bad file descriptor";
    case ErrorKind::kOutOfMemory:
      return "Cannot allocate memory";
    case ErrorKind::kSharingViolation:
      return "Device or resource busy";
    case ErrorKind::kDiskFull:
      return "No space left on device";
    case ErrorKind::kFileExists:
      return "File exists";
    case ErrorKind::kMediaError:
      return "Input/output error";
    case ErrorKind::kNotReady:
      return "No such device or address";
    case ErrorKind::kOther:
      break;
  }
  return "Unknown error";
}

// The cast is needed because a scoped enumeration has no conversion to a number that a stream
// could print.
void PrintTo(ErrorKind kind, std::ostream* out) {
  *out << static_cast<int>(kind) << " (" << ErrorKindWords(kind) << ")";
}

void PrintTo(const HostError& error, std::ostream* out) {
  *out << "HostError{kind ";
  PrintTo(error.kind, out);
  *out << ", dos_error " << error.dos_error << ", system_error " << error.system_error << "}";
}

}  // namespace echogrid
