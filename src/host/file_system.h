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
};

enum class OpenAccess {
  kRead,       // an existing file, read only
  kReadWrite,  // an existing file, read and write
  kCreate,     // created or truncated, write only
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
};

}  // namespace echogrid
