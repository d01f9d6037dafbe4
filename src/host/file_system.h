// The file system of the host, on host paths. Every operation returns its HostError
// (host_error.h: kNoError on success) and never throws; the DOS meaning of names (case,
// wildcards, drives) is laid on top of it in dos_names.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/host_error.h"

namespace echogrid {

enum class EntryKind { kRegular, kDirectory, kOther };

struct DirEntry {
  std::string name;
  EntryKind kind = EntryKind::kRegular;
};

struct DirListing;  // a listing indexed by name, host/dir_listing.h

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
  virtual HostError List(const std::string& directory, std::vector<DirEntry>& entries) = 0;
  // What the path names, following symbolic links.
  virtual HostError Kind(const std::string& path, EntryKind& kind) = 0;
  // The entries of a directory as one listing indexed by name. Here it is listed anew each
  // time; a file system may give one listing of the directory for a whole run instead
  // (host/listing_snapshot.h).
  virtual HostError Snapshot(const std::string& directory,
                             std::shared_ptr<const DirListing>& listing);
  // Only regular files are opened: anything else gives kAccessDenied, and finding that out
  // never blocks.
  virtual HostError Open(const std::string& path, OpenAccess access, int& fd) = 0;
  // Reads up to size bytes; got is 0 at the end of the file.
  virtual HostError Read(int fd, char* buffer, size_t size, size_t& got) = 0;
  // Reads up to size bytes from the position on, as Read would after a seek there; where
  // the next Read starts is not said. Here it seeks and reads; a host may read at a
  // position in one call.
  virtual HostError ReadAt(int fd, int64_t position, char* buffer, size_t size, size_t& got);
  // The bytes from the position on that the file system holds in memory already (bytes
  // read ahead), up to size of them: a pointer to them, valid until the next call for the
  // file, with size set to how many it holds there. nullptr when it holds none from there;
  // bytes not held are to be read. Never reads the file nor moves where its next Read
  // starts. Here it holds none.
  virtual const char* HeldBytes(int fd, int64_t position, size_t& size);
  // Writes all size bytes or fails.
  virtual HostError Write(int fd, const char* buffer, size_t size) = 0;
  virtual HostError Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) = 0;
  virtual HostError Close(int fd) = 0;
  // The absolute path of the current directory.
  virtual std::string CurrentDirectory() = 0;

  // The operations below replace a file whole (host/replaced_file.h puts them together).
  // A new, empty file in the folder of the path given, open for writing, under a name that
  // no other file has and that begins with "." and the last component of that path; path
  // is set to it. Until it is renamed or removed, an end of the process by SIGINT, SIGTERM
  // or SIGHUP (on Windows, a console control event) removes it.
  virtual HostError CreateTemporary(const std::string& beside, std::string& path, int& fd) = 0;
  // Puts what was written to the file on the disk.
  virtual HostError Flush(int fd) = 0;
  // Renames the closed file from over the file to in one step, giving it the permission
  // bits of the file it replaces: to then names the new file whole, or, on failure, still
  // the old one. A file to that exists but may not be written, or is no regular file, is
  // refused with the error that opening it for writing gives.
  virtual HostError Replace(const std::string& from, const std::string& to) = 0;
  virtual HostError Remove(const std::string& path) = 0;
  // The path that a symbolic link leads to, through every link on the way; the path
  // itself when it is no link. The target need not exist.
  virtual HostError FinalTarget(const std::string& path, std::string& target) = 0;
};

}  // namespace echogrid
