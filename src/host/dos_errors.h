// The DOS error numbers that the program reports, and the ECodes of the file services that
// it uses by name: an ECode is 256 + one of them, or a disk critical error's code.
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

// What an ECode of a DOS error stands above.
constexpr int16_t kECodeDosErrorBase = 256;

// The ECode of a file service that failed with the DOS error.
constexpr int16_t ECodeOfDosError(int16_t dos_error) {
  return static_cast<int16_t>(kECodeDosErrorBase + dos_error);
}

constexpr int16_t kECodeFileNotFound = ECodeOfDosError(kDosFileNotFound);  // 258
constexpr int16_t kECodePathNotFound = ECodeOfDosError(kDosPathNotFound);
constexpr int16_t kECodeTooManyOpenFiles = ECodeOfDosError(kDosTooManyOpenFiles);
constexpr int16_t kECodeAccessDenied = ECodeOfDosError(kDosAccessDenied);  // 261
constexpr int16_t kECodeInvalidHandle = ECodeOfDosError(kDosInvalidHandle);
constexpr int16_t kECodeInsufficientMemory = ECodeOfDosError(kDosInsufficientMemory);
constexpr int16_t kECodeInvalidAccessCode = ECodeOfDosError(kDosInvalidAccessCode);
constexpr int16_t kECodeFailedByCriticalError = ECodeOfDosError(kDosFailedByCriticalError);  // 339

// The ECodes of the disk critical errors: the critical-error code, 1 to 12.
constexpr int16_t kECodeFirstCriticalError = 1;
constexpr int16_t kECodeLastCriticalError = 12;

}  // namespace echogrid
