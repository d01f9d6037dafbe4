/*
 * Keeps newly opened descriptors off numbers 0 to 2 and carries on after short or interrupted
 * writes.
 */
#include "posix/descriptors_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace echogrid {

namespace {

constexpr int kFirstFileDescriptor = 3;

}  // namespace

int AboveStandardStreams(int opened) {
  if (opened < 0 || opened >= kFirstFileDescriptor) return opened;
  int moved = ::fcntl(opened, F_DUPFD_CLOEXEC, kFirstFileDescriptor);
  // close may change errno, which the caller needs from a failed fcntl.
  int error = errno;
  ::close(opened);
  errno = error;
  return moved;
}

int WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a write that takes nothing would repeat forever.
    if (n == 0) return ENOSPC;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace echogrid
