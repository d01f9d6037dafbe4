#include "posix/output_files_posix.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "posix/descriptors_posix.h"
#include "posix/pending_files_posix.h"

namespace echogrid {

namespace {

// A link that leads to another link is followed this many deep at most.
constexpr int kMostLinks = 8;
// Names tried for a temporary file before the run gives up.
constexpr int kTemporaryTries = 100;

int OpenFolder(int at, const std::string& path) {
  int folder;
  do {
    folder = ::openat(at, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (folder < 0 && errno == EINTR);
  return AboveStandardStreams(folder);
}

std::string FolderPart(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileId IdOf(const struct stat& status) {
  return FileId{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string OwnerWords(uid_t owner) {
  std::string words = "user " + std::to_string(owner);
  struct passwd entry;
  struct passwd* found = nullptr;
  char buffer[1024];
  if (::getpwuid_r(owner, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
    words += " (" + std::string(found->pw_name) + ")";
  }
  return words;
}

int ReadLinkAt(int folder, const std::string& name, size_t size_hint, std::string& text) {
  text.assign(size_hint + 1, '\0');
  for (;;) {
    ssize_t n = ::readlinkat(folder, name.c_str(), text.data(), text.size());
    if (n < 0) return errno;
    if (static_cast<size_t>(n) < text.size()) {
      text.resize(static_cast<size_t>(n));
      return 0;
    }
    text.resize(text.size() * 2);
  }
}

// The content of the link at place, read only when the link is trusted and checked to be
// the same link afterwards; a refusal is EACCES with place.refusal set.
int TrustedLinkText(const OutputContext& context, const OutputPlace& place, const struct stat& link,
                    std::string& text, std::string& refusal) {
  if (link.st_uid != context.user && link.st_uid != 0) {
    refusal = "is a symbolic link owned by " + OwnerWords(link.st_uid) +
              ", who is neither the user running the program nor root";
    return EACCES;
  }
  if (int error = ReadLinkAt(place.folder, place.name, static_cast<size_t>(link.st_size), text);
      error != 0) {
    return error;
  }
  struct stat again;
  if (::fstatat(place.folder, place.name.c_str(), &again, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (!S_ISLNK(again.st_mode) || !SameFile(link, again)) {
    refusal = "was changed while it was read";
    return EACCES;
  }
  return 0;
}

// Moves the place on to the link's target: its folder opened from the link's folder.
int FollowLink(OutputPlace& place, const std::string& text) {
  int next = OpenFolder(place.folder, FolderPart(text));
  if (next < 0) return errno;
  ::close(place.folder);
  place.folder = next;
  place.path = text[0] == '/' ? text : FolderPart(place.path) + "/" + text;
  place.name = NamePart(text);
  return 0;
}

// Looks at what the place's name is now, following trusted links.
int Settle(const OutputContext& context, OutputPlace& place, struct stat& status) {
  for (int links = 0;; ++links) {
    if (place.name.empty() || place.name == "." || place.name == "..") {
      place.refusal = "is no regular file";
      return EACCES;
    }
    if (::fstatat(place.folder, place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      return errno == ENOENT ? 0 : errno;
    }
    place.exists = true;
    if (!S_ISLNK(status.st_mode)) return 0;
    place.exists = false;
    if (links == kMostLinks) {
      place.refusal = "leads through more than " + std::to_string(kMostLinks) + " symbolic links";
      return EACCES;
    }
    std::string text;
    if (int error = TrustedLinkText(context, place, status, text, place.refusal); error != 0) {
      return error;
    }
    if (text.empty()) return ENOENT;
    if (int error = FollowLink(place, text); error != 0) return error;
  }
}

bool IsReadByRun(const OutputContext& context, const struct stat& status) {
  return context.read_files != nullptr &&
         context.read_files->count(
             {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)}) > 0;
}

// A name no other user can guess: 96 random bits.
int RandomName(const std::string& stem, std::string& name) {
  unsigned char bytes[12];
  if (::getentropy(bytes, sizeof bytes) != 0) return errno;
  name = "." + stem + ".";
  for (unsigned char byte : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    name += hex;
  }
  return 0;
}

// The name in the place's folder names the temporary file that was made.
bool NamesTemporary(const OutputPlace& place, const std::string& name) {
  struct stat status;
  return ::fstatat(place.folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(status.st_mode) && IdOf(status) == place.temporary_id;
}

// The old target refuses to be replaced when it is no regular file any more or may not be
// written: with no write bit at all it is write-protected for every user, root too.
int CheckOldTarget(const OutputContext& context, OutputPlace& place, struct stat& old,
                   bool& exists) {
  exists = ::fstatat(place.folder, place.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists) return errno == ENOENT ? 0 : errno;
  if (!S_ISREG(old.st_mode)) {
    place.refusal = "is no regular file";
    return EACCES;
  }
  if ((old.st_mode & 0222) == 0) {
    place.refusal = kWriteProtected;
    return EACCES;
  }
  if (context.user != 0 && ::faccessat(place.folder, place.name.c_str(), W_OK, AT_EACCESS) != 0) {
    return errno;
  }
  return 0;
}

// The new file gets the old one's permission bits without setuid, setgid and sticky, and,
// for a run of root's, its owner and group; a new output gets what a newly made file gets.
int SetModeAndOwner(const OutputContext& context, int fd, bool exists, const struct stat& old) {
  if (exists && context.user == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0) return errno;
  mode_t mode = exists ? (old.st_mode & 0777) : (0666 & ~context.umask);
  return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

int FlushFolder(int folder) {
  int result;
  do {
    result = ::fsync(folder);
  } while (result != 0 && errno == EINTR);
  // Some file systems cannot flush a folder; the rename stands all the same.
  return result == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
}

// Opens the log for appending; created says whether this call made it. A name that turned
// into a link or something else meanwhile is refused.
int OpenForAppend(OutputPlace& place, int& fd, bool& created) {
  for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
    created = false;
    fd = ::openat(place.folder, place.name.c_str(),
                  O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      fd = ::openat(place.folder, place.name.c_str(),
                    O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      created = fd >= 0;
      if (fd < 0 && errno == EEXIST) continue;
    }
    if (fd < 0) return errno == ELOOP ? EACCES : errno;
    fd = AboveStandardStreams(fd);
    return fd < 0 ? errno : 0;
  }
  return EEXIST;
}

// The lock is taken on a file that still has its name: a run that made the file and then
// removed it again leaves a waiting run holding a file without one, which opens anew.
int LockNamedFile(int fd, struct stat& status) {
  int result;
  do {
    result = ::flock(fd, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result != 0) return errno;
  if (::fstat(fd, &status) != 0) return errno;
  if (!S_ISREG(status.st_mode)) return EACCES;
  return status.st_nlink == 0 ? ENOENT : 0;
}

// Writes the entry at the end under the lock; a short write is cut back off, and a file
// made by this call that is still empty is removed while it is open and still named so.
int AppendLocked(OutputPlace& place, int fd, bool created, const struct stat& status,
                 std::string_view bytes) {
  int error = WriteAll(fd, bytes.data(), bytes.size());
  if (error == 0) return 0;
  int cut;
  do {
    cut = ::ftruncate(fd, status.st_size);
  } while (cut != 0 && errno == EINTR);
  if (cut != 0) return error;
  struct stat named;
  if (created && status.st_size == 0 &&
      ::fstatat(place.folder, place.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameFile(named, status)) {
    ::unlinkat(place.folder, place.name.c_str(), 0);
  }
  return error;
}

}  // namespace

int PlaceOutputFile(const OutputContext& context, const std::string& path, OutputPlace& place) {
  place = OutputPlace{};
  place.path = path;
  place.name = NamePart(path);
  place.folder = OpenFolder(AT_FDCWD, FolderPart(path));
  if (place.folder < 0) return errno;
  struct stat status;
  int error = Settle(context, place, status);
  if (error == 0 && place.exists && !S_ISREG(status.st_mode)) {
    place.refusal = "is no regular file";
    error = EACCES;
  }
  struct stat folder;
  if (error == 0 && ::fstat(place.folder, &folder) != 0) error = errno;
  if (error != 0) {
    ReleaseOutputPlace(place);
    return error;
  }
  place.folder_id = IdOf(folder);
  if (place.exists) {
    place.file_id = IdOf(status);
    place.read_by_run = IsReadByRun(context, status);
  }
  return 0;
}

void ReleaseOutputPlace(OutputPlace& place) {
  if (place.folder >= 0) ::close(place.folder);
  place.folder = -1;
}

// Makes the named file, exclusively and without following a link; 0600, as nobody else is
// to open it while it is written.
int MakeTemporary(OutputPlace& place, const std::string& name, int& fd) {
  int opened;
  do {
    opened = ::openat(place.folder, name.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) return errno;
  struct stat status;
  fd = AboveStandardStreams(opened);
  if (fd < 0 || ::fstat(fd, &status) != 0) {
    int error = errno;
    if (fd >= 0) ::close(fd);
    ::unlinkat(place.folder, name.c_str(), 0);
    return error;
  }
  place.temporary = name;
  place.temporary_id = IdOf(status);
  return 0;
}

int CreateTemporaryFile(OutputPlace& place, int& fd) {
  for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
    std::string name;
    if (int error = RandomName(place.name, name); error != 0) return error;
    if (int error = HoldPendingFile(place.folder, name); error != 0) return error;
    int error = MakeTemporary(place, name, fd);
    if (error == 0) return 0;
    ReleasePendingFile(place.folder, name);
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

int ReplaceOutputTarget(const OutputContext& context, OutputPlace& place, int fd) {
  if (context.before_permissions != nullptr) {
    context.before_permissions(context.hook_context, place.folder, place.temporary);
  }
  struct stat old;
  bool exists = false;
  if (int error = CheckOldTarget(context, place, old, exists); error != 0) return error;
  if (int error = SetModeAndOwner(context, fd, exists, old); error != 0) return error;
  // Another user may have put something else under the temporary name meanwhile.
  if (!NamesTemporary(place, place.temporary)) return EACCES;
  if (::renameat(place.folder, place.temporary.c_str(), place.folder, place.name.c_str()) != 0) {
    return errno;
  }
  ReleasePendingFile(place.folder, place.temporary);
  place.temporary.clear();
  // Another user may have put something under the temporary name after it was looked at
  // above, and it was that which the rename put in the target's place.
  if (!NamesTemporary(place, place.name)) return EACCES;
  return FlushFolder(place.folder);
}

void RemoveTemporaryFile(OutputPlace& place) {
  if (place.temporary.empty()) return;
  if (NamesTemporary(place, place.temporary)) ::unlinkat(place.folder, place.temporary.c_str(), 0);
  ReleasePendingFile(place.folder, place.temporary);
  place.temporary.clear();
}

int AppendWholeEntry(OutputPlace& place, std::string_view bytes) {
  for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
    int fd = -1;
    bool created = false;
    if (int error = OpenForAppend(place, fd, created); error != 0) return error;
    struct stat status;
    int error = LockNamedFile(fd, status);
    if (error == 0 && place.exists && IdOf(status) != place.file_id) error = EACCES;
    if (error == 0) error = AppendLocked(place, fd, created, status, bytes);
    ::close(fd);
    if (error != ENOENT || created) return error;
  }
  return ENOENT;
}

}  // namespace echogrid
