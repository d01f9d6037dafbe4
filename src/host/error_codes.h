// The one place where the host's errors become the program's numbers: errno values, or on
// Windows the system's error codes (error_codes_win32.cpp).
#pragma once

#include <cstdint>
#include <string>

namespace echogrid {

// ECode of a file service: 256 + the DOS error of the same meaning, 339 for device failures.
// REQUIRES: error != 0.
int16_t ECodeFromErrno(int error);

// Run-time error number of a failed text-file operation.
// REQUIRES: error != 0.
int RuntimeErrorFromErrno(int error);

// What the host says about the error, in its own words ("No such file or directory").
// REQUIRES: error != 0.
std::string SystemErrorText(int error);

}  // namespace echogrid
