// The Windows system codes as the seam's errors, and the program's numbers made from them.
#include <gtest/gtest.h>
#include <windows.h>

#include "host/runtime_error.h"
#include "win32/host_win32.h"

namespace echogrid {
namespace {

// The cases pin two steps: a system code becomes a kind and a DOS error, and that becomes an ECode
// of 256 plus the DOS error, so ERROR_FILE_NOT_FOUND, which is 2, gives 258. The last code, 40000,
// does not fit an int16_t once 256 is added, so it takes the general failure's 31 and gives 287.
TEST(HostErrorWin32Test, SystemCodesBecomeTheirDosNumbers) {
  struct Case {
    unsigned long code;
    ErrorKind kind;
    int16_t ecode;
    // Different ECodes may share one number here: 258 and 259 both give 53.
    int runtime_error;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, ErrorKind::kFileNotFound, 258, 53},
      {ERROR_PATH_NOT_FOUND, ErrorKind::kPathNotFound, 259, 53},
      {ERROR_TOO_MANY_OPEN_FILES, ErrorKind::kTooManyOpenFiles, 260, 67},
      {ERROR_ACCESS_DENIED, ErrorKind::kAccessDenied, 261, 70},
      {ERROR_INVALID_HANDLE, ErrorKind::kInvalidHandle, 262, 57},
      {ERROR_NOT_ENOUGH_MEMORY, ErrorKind::kOutOfMemory, 264, 7},
      {ERROR_INVALID_DRIVE, ErrorKind::kPathNotFound, 271, 53},
      {ERROR_WRITE_PROTECT, ErrorKind::kAccessDenied, 275, 70},
      {ERROR_NOT_READY, ErrorKind::kNotReady, 277, 71},
      {ERROR_CRC, ErrorKind::kMediaError, 279, 72},
      {ERROR_GEN_FAILURE, ErrorKind::kOther, 287, 57},
      {ERROR_SHARING_VIOLATION, ErrorKind::kSharingViolation, 288, 71},
      {ERROR_LOCK_VIOLATION, ErrorKind::kSharingViolation, 289, 71},
      {ERROR_HANDLE_DISK_FULL, ErrorKind::kDiskFull, 295, 61},
      {ERROR_FILE_EXISTS, ErrorKind::kFileExists, 336, 57},
      {ERROR_DISK_FULL, ErrorKind::kDiskFull, 368, 61},
      {ERROR_INVALID_NAME, ErrorKind::kBadName, 379, 64},
      {ERROR_DIRECTORY, ErrorKind::kPathNotFound, 523, 53},
      {ERROR_NO_MEDIA_IN_DRIVE, ErrorKind::kNotReady, 1368, 71},
      {40000, ErrorKind::kOther, 287, 57},
  };
  for (const Case& c : cases) {
    HostError error = HostErrorFromSystemCode(c.code);
    EXPECT_EQ(error.kind, c.kind) << c.code;
    EXPECT_EQ(ECodeOf(error), c.ecode) << c.code;
    EXPECT_EQ(RuntimeErrorOf(error), c.runtime_error) << c.code;
    // The system's code is kept even where the DOS error is replaced: 40000 stays 40000.
    EXPECT_EQ(error.system_error, static_cast<int>(c.code));
  }
  EXPECT_TRUE(HostErrorFromSystemCode(ERROR_SUCCESS).ok());
}

TEST(HostErrorWin32Test, TheSystemsWordsWithoutTheLineEnd) {
  std::string words = SystemErrorText(HostErrorFromSystemCode(ERROR_FILE_NOT_FOUND));
  // The wording itself is not compared, since Windows gives it in the system's language.
  EXPECT_FALSE(words.empty());
  EXPECT_NE(words.back(), '\n');
  EXPECT_NE(words.back(), '.');
  // An error without a system code skips FormatMessageA and takes the fixed words of its kind.
  EXPECT_EQ(SystemErrorText(MakeHostError(ErrorKind::kAccessDenied)), "Permission denied");
}

}  // namespace
}  // namespace echogrid
