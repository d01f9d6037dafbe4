// The host file system over POSIX calls.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "host/posix_host.h"

namespace echogrid {

namespace {

// The standard streams stay what they are: a file never takes their descriptors.
constexpr int kFirstFileDescriptor = 3;

EntryKind KindOf(const struct stat& status) {
  if (S_ISREG(status.st_mode)) return EntryKind::kRegular;
  if (S_ISDIR(status.st_mode)) return EntryKind::kDirectory;
  return EntryKind::kOther;
}

int OpenFlags(OpenAccess access) {
  switch (access) {
    case OpenAccess::kRead:
      return O_RDONLY;
    case OpenAccess::kReadWrite:
      return O_RDWR;
    case OpenAccess::kCreate:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case OpenAccess::kAppend:
      return O_WRONLY | O_CREAT | O_APPEND;
  }
  return O_RDONLY;
}

bool Creates(OpenAccess access) {
  return access == OpenAccess::kCreate || access == OpenAccess::kAppend;
}

// Opens without blocking (a FIFO that turns up in place of the file does not wait for
// a writer) and makes sure that what was opened is a regular file.
int OpenRegular(const std::string& path, OpenAccess access, int& fd) {
  int opened;
  do {
    opened = ::open(path.c_str(), OpenFlags(access) | O_NONBLOCK | O_CLOEXEC, 0666);
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) return errno;
  struct stat status;
  int error = ::fstat(opened, &status) != 0 ? errno : S_ISREG(status.st_mode) ? 0 : EACCES;
  if (error != 0) {
    ::close(opened);
    return error;
  }
  int flags = ::fcntl(opened, F_GETFL);
  if (flags < 0 || ::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = errno;
    ::close(opened);
    return error;
  }
  if (opened < kFirstFileDescriptor) {
    int moved = ::fcntl(opened, F_DUPFD_CLOEXEC, kFirstFileDescriptor);
    error = errno;
    ::close(opened);
    if (moved < 0) return error;
    opened = moved;
  }
  fd = opened;
  return 0;
}

// The kind that the directory gives with the entry, without a call of its own; a symbolic
// link, or an entry whose kind the directory does not give, is looked up.
EntryKind EntryKindOf(DIR* dir, const struct dirent& entry) {
  switch (entry.d_type) {
    case DT_REG:
      return EntryKind::kRegular;
    case DT_DIR:
      return EntryKind::kDirectory;
    case DT_LNK:
    case DT_UNKNOWN: {
      struct stat status;
      return ::fstatat(::dirfd(dir), entry.d_name, &status, 0) == 0 ? KindOf(status)
                                                                    : EntryKind::kOther;
    }
    default:
      return EntryKind::kOther;
  }
}

class PosixFileSystem : public FileSystem {
 public:
  // Kinds follow symbolic links; a broken link or a link loop is kOther.
  int List(const std::string& directory, std::vector<DirEntry>& entries) override {
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return errno;
    std::vector<DirEntry> found;
    int error = 0;
    for (;;) {
      errno = 0;
      struct dirent* entry = ::readdir(dir);
      if (entry == nullptr) {
        error = errno;
        break;
      }
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
        continue;
      }
      found.push_back(DirEntry{entry->d_name, EntryKindOf(dir, *entry)});
    }
    ::closedir(dir);
    if (error == 0) entries.swap(found);
    return error;
  }

  int Kind(const std::string& path, EntryKind& kind) override {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return errno;
    kind = KindOf(status);
    return 0;
  }

  // What the path names is looked at before it is opened, so that a FIFO or a device is
  // refused without being opened at all.
  int Open(const std::string& path, OpenAccess access, int& fd) override {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
      if (errno != ENOENT || !Creates(access)) return errno;
    } else if (!S_ISREG(status.st_mode)) {
      return EACCES;
    }
    return OpenRegular(path, access, fd);
  }

  int Read(int fd, char* buffer, size_t size, size_t& got) override {
    ssize_t n;
    do {
      n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return errno;
    got = static_cast<size_t>(n);
    return 0;
  }

  int Write(int fd, const char* buffer, size_t size) override {
    while (size > 0) {
      ssize_t n = ::write(fd, buffer, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (n == 0) return ENOSPC;
      buffer += n;
      size -= static_cast<size_t>(n);
    }
    return 0;
  }

  int Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) override {
    int whence = from == SeekFrom::kEnd ? SEEK_END : SEEK_SET;
    off_t reached = ::lseek(fd, static_cast<off_t>(offset), whence);
    if (reached < 0) return errno;
    position = static_cast<int64_t>(reached);
    return 0;
  }

  // An interrupted close has released the descriptor all the same.
  int Close(int fd) override { return ::close(fd) == 0 || errno == EINTR ? 0 : errno; }

  // "." when the current directory has no name any more (it was removed).
  std::string CurrentDirectory() override {
    std::string path(PATH_MAX, '\0');
    for (;;) {
      if (::getcwd(path.data(), path.size()) != nullptr) {
        path.resize(std::strlen(path.c_str()));
        return path;
      }
      if (errno != ERANGE) return ".";
      path.resize(path.size() * 2);
    }
  }
};

}  // namespace

std::unique_ptr<FileSystem> MakePosixFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace echogrid
