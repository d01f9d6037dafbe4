// The host file system over POSIX calls: regular files opened safely; the listing cache and
// the read-ahead are laid over it by the host (host_posix.cpp).
#include "posix/file_system_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "posix/descriptors_posix.h"
#include "posix/dir_reader.h"
#include "posix/host_error_posix.h"
#include "posix/output_files_posix.h"

namespace echogrid {

namespace {

int OpenFlags(OpenAccess access) {
  switch (access) {
    case OpenAccess::kRead:
      return O_RDONLY;
    case OpenAccess::kReadWrite:
      return O_RDWR;
  }
  return O_RDONLY;
}

// Opens without blocking (a FIFO that turns up in place of the file does not wait for
// a writer) and makes sure that what was opened is a regular file. O_NONBLOCK then stays
// set: it changes nothing for a regular file, whose reads and writes never wait for
// another process.
int OpenRegular(const std::string& path, OpenAccess access, int& fd, struct stat& status) {
  int opened;
  do {
    opened = ::open(path.c_str(), OpenFlags(access) | O_NONBLOCK | O_CLOEXEC);
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) return errno;
  int error = ::fstat(opened, &status) != 0 ? errno : S_ISREG(status.st_mode) ? 0 : EACCES;
  if (error != 0) {
    ::close(opened);
    return error;
  }
  int moved = AboveStandardStreams(opened);
  if (moved < 0) return errno;
  fd = moved;
  return 0;
}

// Room for the entries of a directory of the size given, as a directory's entries take at
// least 24 bytes each on most file systems; more than the most that is reserved grows as
// it comes.
constexpr int64_t kLeastEntryBytes = 24;
constexpr int64_t kMostReserved = 64 * 1024;

void ReserveFor(int fd, std::vector<DirEntry>& entries) {
  struct stat status;
  if (::fstat(fd, &status) != 0) return;
  entries.reserve(static_cast<size_t>(
      std::clamp<int64_t>(status.st_size / kLeastEntryBytes, 0, kMostReserved)));
}

int ReadListing(const std::string& directory, std::vector<DirEntry>& entries) {
  int fd;
  do {
    fd = ::open(directory.c_str(), O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  ReserveFor(fd, entries);
  return ReadDirectoryEntries(fd, entries);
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
int OpenFile(const std::string& path, OpenAccess access, int& fd, struct stat& status) {
  if (::stat(path.c_str(), &status) != 0) {
    if (errno == ELOOP && ::lstat(path.c_str(), &status) == 0) return EACCES;
    return errno;
  }
  if (!S_ISREG(status.st_mode)) return EACCES;
  return OpenRegular(path, access, fd, status);
}

int IdentifyPath(const std::string& path, FileId& id) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return errno;
  id = FileId{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
  return 0;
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

mode_t ProcessUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The calls above, with their errno values made the seam's error.
class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(const PosixTestHook& hook) {
    output_.user = ::geteuid();
    output_.umask = ProcessUmask();
    output_.read_files = &opened_;
    output_.before_permissions = hook.before_permissions;
    output_.hook_context = hook.context;
  }

  HostError List(const std::string& directory, std::vector<DirEntry>& entries) override {
    return HostErrorFromErrno(ListEntries(directory, entries));
  }
  HostError Kind(const std::string& path, EntryKind& kind) override {
    return HostErrorFromErrno(KindOfPath(path, kind));
  }
  // Every file opened is remembered, so that no output is written onto it.
  HostError Open(const std::string& path, OpenAccess access, int& fd) override {
    struct stat status;
    int error = OpenFile(path, access, fd, status);
    if (error == 0) {
      opened_.insert({static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)});
    }
    return HostErrorFromErrno(error);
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
  HostError PlaceOutput(const std::string& path, OutputPlace& place) override {
    return HostErrorFromErrno(PlaceOutputFile(output_, path, place));
  }
  void ReleasePlace(OutputPlace& place) override { ReleaseOutputPlace(place); }
  HostError CreateTemporary(OutputPlace& place, int& fd) override {
    return HostErrorFromErrno(CreateTemporaryFile(place, fd));
  }
  HostError Flush(int fd) override { return HostErrorFromErrno(FlushFile(fd)); }
  HostError ReplaceTarget(OutputPlace& place, int fd) override {
    return HostErrorFromErrno(ReplaceOutputTarget(output_, place, fd));
  }
  void RemoveTemporary(OutputPlace& place) override { RemoveTemporaryFile(place); }
  HostError AppendWhole(OutputPlace& place, std::string_view bytes) override {
    return HostErrorFromErrno(AppendWholeEntry(place, bytes));
  }
  HostError Identify(const std::string& path, FileId& id) override {
    return HostErrorFromErrno(IdentifyPath(path, id));
  }

 private:
  std::string current_directory_;  // once asked for
  std::set<std::pair<uint64_t, uint64_t>> opened_;
  OutputContext output_;
};

}  // namespace

std::unique_ptr<FileSystem> MakePosixFileSystem(const PosixTestHook& hook) {
  return std::make_unique<PosixFileSystem>(hook);
}

}  // namespace echogrid
