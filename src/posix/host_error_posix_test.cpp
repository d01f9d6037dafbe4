/*
 * Checks that errno values come out as the right pair of program error numbers, and that the errno
 * and its text survive the way through HostErrorFromErrno. A table drives one test over the errno
 * values; the tests after it cover success and errors that never had an errno.
 */
#include "posix/host_error_posix.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "host/runtime_error.h"

namespace echogrid {
namespace {

// One row of the table: the errno that goes in, then the results expected from ECodeOf and
// RuntimeErrorOf.
struct ErrnoCase {
  int error;
  int ecode;
  int runtime_error;
};

class HostErrorPosixTest : public testing::TestWithParam<ErrnoCase> {};

TEST_P(HostErrorPosixTest, MapsErrnoToBothNumbers) {
  const ErrnoCase& c = GetParam();
  HostError error = HostErrorFromErrno(c.error);
  EXPECT_EQ(ECodeOf(error), c.ecode) << "errno " << c.error;
  EXPECT_EQ(RuntimeErrorOf(error), c.runtime_error) << "errno " << c.error;
  EXPECT_EQ(error.system_error, c.error);
  EXPECT_EQ(SystemErrorText(error), std::strerror(c.error));
}

// The two numbers divide the errors differently: ENOENT and ENOTDIR share 53 but have 258 and 259,
// while EACCES and ETXTBSY share 261 but have 70 and 57. EINVAL and EINTR have no case of their
// own and stand for the default.
INSTANTIATE_TEST_SUITE_P(Errors, HostErrorPosixTest,
                         testing::Values(ErrnoCase{ENOENT, 258, 53}, ErrnoCase{ENOTDIR, 259, 53},
                                         ErrnoCase{EMFILE, 260, 67}, ErrnoCase{ENFILE, 260, 67},
                                         ErrnoCase{EACCES, 261, 70}, ErrnoCase{EPERM, 261, 70},
                                         ErrnoCase{EROFS, 261, 70}, ErrnoCase{EISDIR, 261, 70},
                                         ErrnoCase{ETXTBSY, 261, 57}, ErrnoCase{EBADF, 262, 57},
                                         ErrnoCase{EIO, 339, 72}, ErrnoCase{ENXIO, 339, 71},
                                         ErrnoCase{ENODEV, 339, 71}, ErrnoCase{ENOMEDIUM, 339, 71},
                                         ErrnoCase{EBUSY, 288, 71},
                                         ErrnoCase{ENAMETOOLONG, 259, 64},
                                         ErrnoCase{ELOOP, 259, 57}, ErrnoCase{ENOSPC, 295, 61},
                                         ErrnoCase{EDQUOT, 295, 61}, ErrnoCase{EFBIG, 295, 61},
                                         ErrnoCase{ENOMEM, 264, 7}, ErrnoCase{EEXIST, 336, 57},
                                         ErrnoCase{EINVAL, 287, 57}, ErrnoCase{EINTR, 287, 57}));

TEST(HostErrorPosixTest, NoErrorIsSuccess) { EXPECT_EQ(HostErrorFromErrno(0), kNoError); }

// The program's own errors (a DOS name that leads nowhere) read as the system would say
// them.
TEST(HostErrorPosixTest, AnErrorWithoutErrnoHasTheWordsOfTheSystem) {
  // The words kept for a kind must match strerror's text exactly, so the user cannot tell the two
  // sources apart.
  EXPECT_EQ(SystemErrorText(MakeHostError(ErrorKind::kFileNotFound)), std::strerror(ENOENT));
  EXPECT_EQ(SystemErrorText(MakeHostError(ErrorKind::kPathNotFound)), std::strerror(ENOTDIR));
}

}  // namespace
}  // namespace echogrid
