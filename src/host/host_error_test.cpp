/*
 * Checks the error value from both sides: errors made from a kind, as the fakes make them, and
 * errors that carry a host's own numbers. The parameterised test runs once for each row of the
 * table and compares the ECode, the run-time error and the words. The remaining tests build
 * HostError values by hand, to show which results follow the stored DOS error and how a value is
 * printed.
 */
#include "host/host_error.h"

#include <gtest/gtest.h>

#include <string>

#include "host/runtime_error.h"

namespace echogrid {
namespace {

struct KindCase {
  ErrorKind kind;
  int ecode;
  int runtime_error;
  const char* words;
};

class HostErrorTest : public testing::TestWithParam<KindCase> {};

// What the fakes inject, and what the program makes of it on every host.
TEST_P(HostErrorTest, EachKindHasItsDosErrorAndRuntimeError) {
  // A row for kNone would fail at the first check, since its error is ok; success is covered by
  // the value test below.
  const KindCase& c = GetParam();
  HostError error = MakeHostError(c.kind);
  EXPECT_FALSE(error.ok());
  EXPECT_EQ(ECodeOf(error), c.ecode);
  EXPECT_EQ(RuntimeErrorOf(error), c.runtime_error);
  EXPECT_EQ(error.system_error, 0);
  EXPECT_EQ(SystemErrorText(error), c.words);
}

// kPathNotFound, kBadName and kLinkLoop share ECode 259 yet expect run-time errors 53, 64 and 57,
// so the run-time error cannot be worked out from the DOS error alone. A new kind needs a row
// here.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HostErrorTest,
    testing::Values(KindCase{ErrorKind::kFileNotFound, 258, 53, "No such file or directory"},
                    KindCase{ErrorKind::kPathNotFound, 259, 53, "Not a directory"},
                    KindCase{ErrorKind::kBadName, 259, 64, "File name too long"},
                    KindCase{ErrorKind::kLinkLoop, 259, 57, "Too many levels of symbolic links"},
                    KindCase{ErrorKind::kTooManyOpenFiles, 260, 67, "Too many open files"},
                    KindCase{ErrorKind::kAccessDenied, 261, 70, "Permission denied"},
                    KindCase{ErrorKind::kFileBusy, 261, 57, "Text file busy"},
                    KindCase{ErrorKind::kInvalidHandle, 262, 57, "Bad file descriptor"},
                    KindCase{ErrorKind::kOutOfMemory, 264, 7, "Cannot allocate memory"},
                    KindCase{ErrorKind::kSharingViolation, 288, 71, "Device or resource busy"},
                    KindCase{ErrorKind::kDiskFull, 295, 61, "No space left on device"},
                    KindCase{ErrorKind::kFileExists, 336, 57, "File exists"},
                    KindCase{ErrorKind::kMediaError, 339, 72, "Input/output error"},
                    KindCase{ErrorKind::kNotReady, 339, 71, "No such device or address"},
                    KindCase{ErrorKind::kOther, 287, 57, "Unknown error"}));

// A host's DOS error goes into the ECode as it stands: the Windows host's codes above the
// DOS ones keep their numbers.
TEST(HostErrorValueTest, TheECodeIsTheHostsDosError) {
  EXPECT_EQ(ECodeOf(kNoError), 0);
  EXPECT_TRUE(kNoError.ok());
  // 256 + 21 = 277, where MakeHostError would give the same kind 339. The run-time error is 71 in
  // both cases.
  EXPECT_EQ(ECodeOf(HostError{ErrorKind::kNotReady, 21, 21}), 277);
  EXPECT_EQ(RuntimeErrorOf(HostError{ErrorKind::kNotReady, 21, 21}), 71);
  // 256 + 112 = 368, against 295 for the kDiskFull made from its kind.
  EXPECT_EQ(ECodeOf(HostError{ErrorKind::kDiskFull, 112, 112}), 368);
}

// A failed check names the kind and both numbers, not the bytes of the value.
TEST(HostErrorPrintTest, PrintsKindAndNumbers) {
  // kMediaError prints as 13 because the enumeration counts from kNone = 0; inserting a kind
  // before it changes the expected text.
  HostError error{ErrorKind::kMediaError, 83, 5};
  EXPECT_EQ(testing::PrintToString(error),
            "HostError{kind 13 (Input/output error), dos_error 83, system_error 5}");
  EXPECT_EQ(testing::PrintToString(kNoError),
            "HostError{kind 0 (Success), dos_error 0, system_error 0}");
  EXPECT_EQ(testing::PrintToString(ErrorKind::kDiskFull), "11 (No space left on device)");
}

}  // namespace
}  // namespace echogrid
