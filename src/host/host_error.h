// The one error value of the host seam: every host operation that can fail (those of the
// file system, the display's WriteOutput) returns a HostError, which means the same on
// every host. Each host makes it from its own error numbers in one function
// (host_error_posix.cpp, host_error_win32.cpp); the fakes speak it directly. The program's
// numbers are made from it the same for every host: the ECode of a file service here, the
// number of a run-time error in runtime_error.h.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace echogrid {

// What went wrong.
enum class ErrorKind : uint8_t {
  kNone,
  kFileNotFound,  // the last component of the path names nothing
  kPathNotFound,  // a directory on the way is missing or no directory; no such drive
  kBadName,       // the name is too long or not a valid name
  kLinkLoop,      // symbolic links that lead round in a circle
  kTooManyOpenFiles,
  kAccessDenied,  // refused: permissions, a read-only file or disk, no regular file
  kFileBusy,      // a program that is running is being written
  kInvalidHandle,
  kOutOfMemory,
  kSharingViolation,  // another program holds the file or a lock on it
  kDiskFull,          // no space, over the quota, or the file too large
  kFileExists,
  kMediaError,  // the disk could not be read or written
  kNotReady,    // no such device, or no medium in the drive
  kOther,
};

struct HostError {
  ErrorKind kind = ErrorKind::kNone;
  // The DOS error of the failure, as the host gave it: 256 + it is the ECode. On Windows it
  // is the system's code itself, which below 256 is the DOS error of the same meaning.
  int16_t dos_error = 0;
  // The host's own number for it (errno, or the Windows system code), for its words; 0 when
  // the error comes from the program or from a fake.
  int system_error = 0;

  bool ok() const { return kind == ErrorKind::kNone; }
  bool operator==(const HostError&) const = default;
};

// Success.
constexpr HostError kNoError{};

// An error of the kind with the DOS error of its meaning (kFileNotFound: 2,
// kPathNotFound, kBadName and kLinkLoop: 3, kMediaError and kNotReady: 83, kOther: 31, ...).
HostError MakeHostError(ErrorKind kind);

// ECode of a file service: 256 + the DOS error, 0 for success.
int16_t ECodeOf(const HostError& error);

// What the host says about the error, in its own words ("No such file or directory"); for
// an error without a system number, the words of its kind.
// REQUIRES: !error.ok().
std::string SystemErrorText(const HostError& error);

// The words of a kind, as a C library words the error of that meaning.
std::string ErrorKindWords(ErrorKind kind);

// How GoogleTest prints a kind and an error in a failed check, found beside the types:
// 13 (Input/output error), and HostError{kind 13 (Input/output error), dos_error 83,
// system_error 5}.
void PrintTo(ErrorKind kind, std::ostream* out);
void PrintTo(const HostError& error, std::ostream* out);

}  // namespace echogrid
