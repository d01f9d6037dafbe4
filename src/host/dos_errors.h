// The DOS error numbers that the program reports: an ECode is 256 + one of them.
#pragma once

#include <cstdint>

namespace echogrid {

constexpr int16_t kDosFileNotFound = 2;
constexpr int16_t kDosPathNotFound = 3;
constexpr int16_t kDosTooManyOpenFiles = 4;
constexpr int16_t kDosAccessDenied = 5;
constexpr int16_t kDosInvalidHandle = 6;
constexpr int16_t kDosInsufficientMemory = 8;
constexpr int16_t kDosInvalidAccessCode = 12;
constexpr int16_t kDosGeneralFailure = 31;
constexpr int16_t kDosSharingViolation = 32;
constexpr int16_t kDosDiskFull = 39;
constexpr int16_t kDosFileExists = 80;
constexpr int16_t kDosFailedByCriticalError = 83;  // a device failure

// The ECode of a file service that failed with the DOS error.
constexpr int16_t ECodeOfDosError(int16_t dos_error) {
  return static_cast<int16_t>(256 + dos_error);
}

}  // namespace echogrid
