// The directory reader for every POSIX system: readdir over the open directory, with the
// entry's type where the system gives one (d_type) and a lookup by name where it does not.
#include <unistd.h>

#include <cerrno>

#include "posix/dir_reader.h"

namespace echogrid {

namespace {

EntryKind KindOfListed(int fd, const struct dirent& entry) {
#ifdef DT_UNKNOWN
  return KindOfEntry(fd, entry.d_name, entry.d_type);
#else
  return LookedUpKind(fd, entry.d_name);
#endif
}

// readdir tells its end from a failure only by errno.
int ReadAllEntries(DIR* directory, std::vector<DirEntry>& entries) {
  int fd = ::dirfd(directory);
  for (;;) {
    errno = 0;
    const struct dirent* entry = ::readdir(directory);
    if (entry == nullptr) return errno;
    if (IsDotOrDotDot(entry->d_name)) continue;
    entries.push_back(DirEntry{entry->d_name, KindOfListed(fd, *entry)});
  }
}

}  // namespace

int ReadDirectoryEntries(int fd, std::vector<DirEntry>& entries) {
  DIR* directory = ::fdopendir(fd);
  if (directory == nullptr) {
    int error = errno;
    ::close(fd);
    return error;
  }
  int error = ReadAllEntries(directory, entries);
  ::closedir(directory);
  return error;
}

}  // namespace echogrid
