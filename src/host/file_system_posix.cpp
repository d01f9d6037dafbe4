// The host file system over POSIX calls: regular files opened safely; the listing cache and
// the read-ahead are laid over it by the host (host_posix.cpp).
#include "host/file_system_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "host/host_error_posix.h"
#include "host/pending_files_posix.h"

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
    case OpenAccess::kAppend:
      return O_WRONLY | O_CREAT | O_APPEND;
  }
  return O_RDONLY;
}

bool Creates(OpenAccess access) { return access == OpenAccess::kAppend; }

// Moves a descriptor that took the place of a standard stream above them.
int AboveStandardStreams(int opened, int& fd) {
  if (opened >= kFirstFileDescriptor) {
    fd = opened;
    return 0;
  }
  int moved = ::fcntl(opened, F_DUPFD_CLOEXEC, kFirstFileDescriptor);
  int error = errno;
  ::close(opened);
  if (moved < 0) return error;
  fd = moved;
  return 0;
}

// Opens without blocking (a FIFO that turns up in place of the file does not wait for
// a writer) and makes sure that what was opened is a regular file. O_NONBLOCK then stays
// set: it changes nothing for a regular file, whose reads and writes never wait for
// another process.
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
  return AboveStandardStreams(opened, fd);
}

// True when the directory gives the entry's kind itself: a symbolic link, or an entry of
// a kind the directory does not give, is looked up.
bool KindIsGiven(const struct dirent64& entry) {
  return entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN;
}

EntryKind GivenKind(const struct dirent64& entry) {
  switch (entry.d_type) {
    case DT_REG:
      return EntryKind::kRegular;
    case DT_DIR:
      return EntryKind::kDirectory;
    default:
      return EntryKind::kOther;
  }
}

EntryKind LookedUpKind(const std::string& directory, const char* name) {
  struct stat status;
  return ::stat((directory + "/" + name).c_str(), &status) == 0 ? KindOf(status)
                                                                : EntryKind::kOther;
}

// Room for the entries of a directory of the size given, as a directory's entries take at
// least 24 bytes each on most file systems; more than the most that is reserved grows as
// it comes.
constexpr int64_t kLeastEntryBytes = 24;
constexpr int64_t kMostReserved = 64 * 1024;
constexpr size_t kListingReadBytes = 64 * 1024;

void ReserveFor(int fd, std::vector<DirEntry>& entries) {
  struct stat status;
  if (::fstat(fd, &status) != 0) return;
  entries.reserve(static_cast<size_t>(
      std::clamp<int64_t>(status.st_size / kLeastEntryBytes, 0, kMostReserved)));
}

// The entries as the directory gives them, 64 KiB of them per call.
int ReadEntries(const std::string& directory, int fd, std::vector<DirEntry>& entries) {
  std::unique_ptr<char[]> buffer(new char[kListingReadBytes]);
  for (;;) {
    ssize_t got = ::getdents64(fd, buffer.get(), kListingReadBytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got < 0 ? errno : 0;
    for (ssize_t at = 0; at < got;) {
      const auto& entry = *reinterpret_cast<const struct dirent64*>(buffer.get() + at);
      at += entry.d_reclen;
      if (std::strcmp(entry.d_name, ".") == 0 || std::strcmp(entry.d_name, "..") == 0) continue;
      EntryKind kind =
          KindIsGiven(entry) ? GivenKind(entry) : LookedUpKind(directory, entry.d_name);
      entries.push_back(DirEntry{entry.d_name, kind});
    }
  }
}

int ReadListing(const std::string& directory, std::vector<DirEntry>& entries) {
  int fd;
  do {
    fd = ::open(directory.c_str(), O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  ReserveFor(fd, entries);
  int error = ReadEntries(directory, fd, entries);
  ::close(fd);
  return error;
}

int ReadWithRetry(int fd, char* buffer, size_t size, size_t& got) {
  ssize_t n;
  do {
    n = ::read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return errno;
  got = static_cast<size_t>(n);
  return 0;
}

int ReadAtPosition(int fd, int64_t position, char* buffer, size_t size, size_t& got) {
  ssize_t n;
  do {
    n = ::pread(fd, buffer, size, static_cast<off_t>(position));
  } while (n < 0 && errno == EINTR);
  if (n < 0) return errno;
  got = static_cast<size_t>(n);
  return 0;
}

int WriteAll(int fd, const char* buffer, size_t size) {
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

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Tries names until one is free; the process number keeps runs apart, the count the
// files of one run.
int CreateUnique(const std::string& beside, unsigned& made, std::string& path, int& fd) {
  size_t slash = beside.find_last_of('/');
  std::string stem = slash == std::string::npos ? beside : beside.substr(slash + 1);
  std::string folder = DirectoryOf(beside);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name =
        folder + "/." + stem + "." + std::to_string(::getpid()) + "-" + std::to_string(++made);
    if (int error = HoldPendingFile(name); error != 0) return error;
    int opened;
    do {
      opened = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (opened < 0 && errno == EINTR);
    if (opened >= 0) {
      path = name;
      int error = AboveStandardStreams(opened, fd);
      if (error != 0) {
        ::unlink(name.c_str());
        ReleasePendingFile(name);
      }
      return error;
    }
    int error = errno;
    ReleasePendingFile(name);
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

// The new file takes the old one's owner where the process may set it, then its
// permission bits.
void TakeOwnerAndMode(const std::string& from, const struct stat& old) {
  // Only a privileged process may give a file away; otherwise it stays the run's.
  int ignored = ::chown(from.c_str(), old.st_uid, old.st_gid);
  (void)ignored;
  ::chmod(from.c_str(), old.st_mode & 07777);
}

// The rename is on the disk once its directory is.
void FlushDirectory(const std::string& path) {
  int directory = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return;
  ::fsync(directory);
  ::close(directory);
}

int ReplaceFile(const std::string& from, const std::string& to) {
  struct stat old;
  if (::stat(to.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) return EACCES;
    if (::access(to.c_str(), W_OK) != 0) return errno;
    TakeOwnerAndMode(from, old);
  } else if (errno != ENOENT) {
    return errno;
  }
  if (::rename(from.c_str(), to.c_str()) != 0) return errno;
  ReleasePendingFile(from);
  FlushDirectory(to);
  return 0;
}

// Links are followed as the system follows them, at most this many on one path.
constexpr int kMostLinks = 40;

int ReadLink(const std::string& path, size_t size_hint, std::string& text) {
  text.assign(size_hint + 1, '\0');
  for (;;) {
    ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0) return errno;
    if (static_cast<size_t>(n) < text.size()) {
      text.resize(static_cast<size_t>(n));
      return 0;
    }
    text.resize(text.size() * 2);
  }
}

// A link that leads round to itself is refused as access denied, as opening it is.
int FollowLinks(const std::string& path, std::string& target) {
  std::string current = path;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat status;
    if (::lstat(current.c_str(), &status) != 0) {
      if (errno != ENOENT) return errno;
      target = current;
      return 0;
    }
    if (!S_ISLNK(status.st_mode)) {
      target = current;
      return 0;
    }
    std::string text;
    if (int error = ReadLink(current, static_cast<size_t>(status.st_size), text); error != 0) {
      return error;
    }
    current = !text.empty() && text[0] == '/' ? text : DirectoryOf(current) + "/" + text;
  }
  return EACCES;
}

// Kinds follow symbolic links; a broken link or a link loop is kOther. "" is the current
// directory.
int ListEntries(const std::string& directory, std::vector<DirEntry>& entries) {
  std::vector<DirEntry> listed;
  if (int error = ReadListing(directory.empty() ? "." : directory, listed); error != 0) {
    return error;
  }
  entries.swap(listed);
  return 0;
}

int KindOfPath(const std::string& path, EntryKind& kind) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return errno;
  kind = KindOf(status);
  return 0;
}

// What the path names is looked at before it is opened, so that a FIFO or a device is
// refused without being opened at all. A symbolic link that leads round to itself is no
// regular file either, and is refused the same way.
int OpenFile(const std::string& path, OpenAccess access, int& fd) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) {
    if (errno == ELOOP && ::lstat(path.c_str(), &status) == 0) return EACCES;
    if (errno != ENOENT || !Creates(access)) return errno;
  } else if (!S_ISREG(status.st_mode)) {
    return EACCES;
  }
  return OpenRegular(path, access, fd);
}

int SeekTo(int fd, int64_t offset, SeekFrom from, int64_t& position) {
  int whence = from == SeekFrom::kEnd ? SEEK_END : SEEK_SET;
  off_t reached = ::lseek(fd, static_cast<off_t>(offset), whence);
  if (reached < 0) return errno;
  position = static_cast<int64_t>(reached);
  return 0;
}

// An interrupted close has released the descriptor all the same.
int CloseFile(int fd) { return ::close(fd) == 0 || errno == EINTR ? 0 : errno; }

// "." when the current directory has no name any more (it was removed).
std::string AskCurrentDirectory() {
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

int FlushFile(int fd) {
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

int RemoveFile(const std::string& path) {
  int error = ::unlink(path.c_str()) == 0 ? 0 : errno;
  if (error == 0 || error == ENOENT) ReleasePendingFile(path);
  return error;
}

// The calls above, with their errno values made the seam's error.
class PosixFileSystem : public FileSystem {
 public:
  HostError List(const std::string& directory, std::vector<DirEntry>& entries) override {
    return HostErrorFromErrno(ListEntries(directory, entries));
  }
  HostError Kind(const std::string& path, EntryKind& kind) override {
    return HostErrorFromErrno(KindOfPath(path, kind));
  }
  HostError Open(const std::string& path, OpenAccess access, int& fd) override {
    return HostErrorFromErrno(OpenFile(path, access, fd));
  }
  HostError Read(int fd, char* buffer, size_t size, size_t& got) override {
    return HostErrorFromErrno(ReadWithRetry(fd, buffer, size, got));
  }
  // One pread, which leaves the file's position as it was.
  HostError ReadAt(int fd, int64_t position, char* buffer, size_t size, size_t& got) override {
    return HostErrorFromErrno(ReadAtPosition(fd, position, buffer, size, got));
  }
  HostError Write(int fd, const char* buffer, size_t size) override {
    return HostErrorFromErrno(WriteAll(fd, buffer, size));
  }
  HostError Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) override {
    return HostErrorFromErrno(SeekTo(fd, offset, from, position));
  }
  HostError Close(int fd) override { return HostErrorFromErrno(CloseFile(fd)); }
  // The program never changes its current directory, so it is asked for once.
  std::string CurrentDirectory() override {
    if (current_directory_.empty()) current_directory_ = AskCurrentDirectory();
    return current_directory_;
  }
  HostError CreateTemporary(const std::string& beside, std::string& path, int& fd) override {
    return HostErrorFromErrno(CreateUnique(beside, temporaries_made_, path, fd));
  }
  HostError Flush(int fd) override { return HostErrorFromErrno(FlushFile(fd)); }
  HostError Replace(const std::string& from, const std::string& to) override {
    return HostErrorFromErrno(ReplaceFile(from, to));
  }
  HostError Remove(const std::string& path) override {
    return HostErrorFromErrno(RemoveFile(path));
  }
  HostError FinalTarget(const std::string& path, std::string& target) override {
    return HostErrorFromErrno(FollowLinks(path, target));
  }

 private:
  unsigned temporaries_made_ = 0;
  std::string current_directory_;  // once asked for
};

}  // namespace

std::unique_ptr<FileSystem> MakePosixFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace echogrid
