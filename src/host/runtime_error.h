// The numbered run-time error, thrown where a text-file, string or arithmetic operation
// fails. While trapping is on, the run turns it into ErrorTrap.
#pragma once

#include <string>

#include "host/host_error.h"

namespace echogrid {

struct RuntimeError {
  int number;                       // 1 to 72
  std::string file = "";            // the text file it concerns, as the program named it, if any
  HostError host_error = kNoError;  // the host's error behind it, if any
  std::string refusal = "";         // why an output was refused, if it was
};

// Run-time error numbers used by the program.
constexpr int kOutOfMemory = 7;
constexpr int kBadFileNumber = 52;  // a text file's number that is not open
constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;  // a text file open in the other direction
constexpr int kDeviceIoError = 57;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kTooManyFiles = 67;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kDiskMediaError = 72;

// Run-time error number of a failed text-file operation; a kind without a number of its
// own is the device I/O error, 57.
// REQUIRES: !error.ok().
int RuntimeErrorOf(const HostError& error);

}  // namespace echogrid
