// The directory reader on Linux: getdents64 hands over 64 KiB of entries per call, with
// their types, so that most entries need no call of their own.
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "posix/dir_reader.h"

namespace echogrid {

namespace {

constexpr size_t kListingReadBytes = 64 * 1024;

int ReadAllEntries(int fd, std::vector<DirEntry>& entries) {
  std::unique_ptr<char[]> buffer(new char[kListingReadBytes]);
  for (;;) {
    ssize_t got = ::getdents64(fd, buffer.get(), kListingReadBytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got < 0 ? errno : 0;
    for (ssize_t at = 0; at < got;) {
      const auto& entry = *reinterpret_cast<const struct dirent64*>(buffer.get() + at);
      at += entry.d_reclen;
      if (IsDotOrDotDot(entry.d_name)) continue;
      entries.push_back(DirEntry{entry.d_name, KindOfEntry(fd, entry.d_name, entry.d_type)});
    }
  }
}

}  // namespace

int ReadDirectoryEntries(int fd, std::vector<DirEntry>& entries) {
  int error = ReadAllEntries(fd, entries);
  ::close(fd);
  return error;
}

}  // namespace echogrid
