// How the POSIX host reads the entries of a directory. It is built from one of two files:
// dir_reader_linux.cpp (Linux's own call, 64 KiB of entries at a time) on Linux, or
// dir_reader_posix.cpp (readdir, for every POSIX system) elsewhere and when CMake's
// ECHOGRID_PORTABLE_DIR_READER is on. Both keep the promise below.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "host/file_system.h"

namespace echogrid {

// Adds the entries of the directory open on fd to entries, "." and ".." left out, each with
// the kind it leads to: symbolic links are followed, and a broken link or a link loop is
// kOther. Closes fd. Returns 0 or the errno value of the call that failed.
int ReadDirectoryEntries(int fd, std::vector<DirEntry>& entries);

// The entries a listing leaves out.
inline bool IsDotOrDotDot(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// What a file of the status given is.
inline EntryKind KindOf(const struct stat& status) {
  if (S_ISREG(status.st_mode)) return EntryKind::kRegular;
  if (S_ISDIR(status.st_mode)) return EntryKind::kDirectory;
  return EntryKind::kOther;
}

// The kind the entry named leads to in the directory open on fd, looked up.
inline EntryKind LookedUpKind(int fd, const char* name) {
  struct stat status;
  return ::fstatat(fd, name, &status, 0) == 0 ? KindOf(status) : EntryKind::kOther;
}

#ifdef DT_UNKNOWN
// The kind from the type the directory gives with the entry; a symbolic link, or an entry
// whose type the directory does not give, is looked up.
inline EntryKind KindOfEntry(int fd, const char* name, unsigned char type) {
  switch (type) {
    case DT_REG:
      return EntryKind::kRegular;
    case DT_DIR:
      return EntryKind::kDirectory;
    case DT_LNK:
    case DT_UNKNOWN:
      return LookedUpKind(fd, name);
    default:
      return EntryKind::kOther;
  }
}
#endif

}  // namespace echogrid
