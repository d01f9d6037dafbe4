// The file system of the host, on host paths. Every operation returns 0 or an errno value
// (on Windows, the system's error code) and never throws; the DOS meaning of names (case,
// wildcards, drives) is laid on top of it in dos_names.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace echogrid {

enum class EntryKind { kRegular, kDirectory, kOther };

struct DirEntry {
  std::string name;
  EntryKind kind = EntryKind::kRegular;
  // The kind was looked up through the entry's path (a symbolic link, or a directory that
  // does not say), so it may change while the directory stays as it is.
  bool looked_up = false;
};

// What a directory's own entry says of it: which directory it is and when its entries last
// changed (times in nanoseconds since 1970), with the file system's time when it was asked.
struct DirectoryStamp {
  uint64_t device = 0;
  uint64_t serial = 0;
  int64_t modified = 0;
  int64_t changed = 0;
  int64_t now = 0;
};

enum class OpenAccess {
  kRead,       // an existing file, read only
  kReadWrite,  // an existing file, read and write
  kAppend,     // created when missing, written at its end
};

enum class SeekFrom { kStart, kEnd };

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The entries of a directory, without "." and "..", in no particular order.
  virtual int List(const std::string& directory, std::vector<DirEntry>& entries) = 0;
  // What the path names, following symbolic links.
  virtual int Kind(const std::string& path, EntryKind& kind) = 0;
  // The stamp of a directory: adding, removing or renaming one of its entries changes it.
  // Fails for a path that is no directory, and on a host that keeps no such stamps.
  virtual int Stamp(const std::string& directory, DirectoryStamp& stamp) = 0;
  // Only regular files are opened: anything else gives EACCES, and finding that out
  // never blocks.
  virtual int Open(const std::string& path, OpenAccess access, int& fd) = 0;
  // Reads up to size bytes; got is 0 at the end of the file.
  virtual int Read(int fd, char* buffer, size_t size, size_t& got) = 0;
  // Writes all size bytes or fails.
  virtual int Write(int fd, const char* buffer, size_t size) = 0;
  virtual int Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) = 0;
  virtual int Close(int fd) = 0;
  // The absolute path of the current directory.
  virtual std::string CurrentDirectory() = 0;

  // The operations below replace a file whole (host/replaced_file.h puts them together).
  // A new, empty file in the folder of the path given, open for writing, under a name that
  // no other file has and that begins with "." and the last component of that path; path
  // is set to it. Until it is renamed or removed, an end of the process by SIGINT, SIGTERM
  // or SIGHUP (on Windows, a console control event) removes it.
  virtual int CreateTemporary(const std::string& beside, std::string& path, int& fd) = 0;
  // Puts what was written to the file on the disk.
  virtual int Flush(int fd) = 0;
  // Renames the closed file from over the file to in one step, giving it the permission
  // bits of the file it replaces: to then names the new file whole, or, on failure, still
  // the old one. A file to that exists but may not be written, or is no regular file, is
  // refused with the error that opening it for writing gives.
  virtual int Replace(const std::string& from, const std::string& to) = 0;
  virtual int Remove(const std::string& path) = 0;
  // The path that a symbolic link leads to, through every link on the way; the path
  // itself when it is no link. The target need not exist.
  virtual int FinalTarget(const std::string& path, std::string& target) = 0;
};

}  // namespace echogrid
